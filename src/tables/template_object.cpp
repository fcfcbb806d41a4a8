/*
 * Defines the row base's virtual destructor out of line.
 */
#include "tables/template_object.hpp"

namespace Template::TemplateData {

TemplateObject::~TemplateObject() = default;

}  // namespace Template::TemplateData
