#include "platform/fracture/fracture_piece.h"

#include "platform/fracture/fracture_body.h"

SIEGEBALL_COMPONENT(platform::FracturePiece, "FracturePiece")

namespace platform {

void FracturePiece::Reflect(TypeBuilder<FracturePiece>&) {
    // Made by the kit when a body breaks; nothing to author.
}

void FracturePiece::SetSource(FractureBody* source) {
    source_.Reset(source);
}

}  // namespace platform
