/*
 * Registers ShowProbe as FXTestShowProbe, the name EffectTemplate looks up.
 */
#include "fx_test_world.h"

SIEGEBALL_COMPONENT(Core::FX::Testing::ShowProbe, "FXTestShowProbe")
