/*
 * Defines the special members where Component is complete; the header only declares it, and
 * unique_ptr needs the full type to delete.
 */
#include "platform/content/content_check.h"

#include "platform/scene/component.h"

namespace platform {

ContentObjectView::ContentObjectView() = default;
ContentObjectView::~ContentObjectView() = default;
ContentObjectView::ContentObjectView(ContentObjectView&&) noexcept = default;
ContentObjectView& ContentObjectView::operator=(ContentObjectView&&) noexcept = default;

}  // namespace platform
