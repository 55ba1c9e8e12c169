// What a rewrite gives back of the values it wrote, for the fuzz targets' properties.
#pragma once

#include <variant>

#include "forms/forms.hpp"
#include "kit/recordline.hpp"

namespace fuzzing {

// A record's values as a rewrite gives them back: a double is written with at most 16 digits and
// reads back as the value of its text.
inline forms::Values asWritten(forms::Values values) {
  for (forms::Value& v : values) {
    if (double* d = std::get_if<double>(&v)) *d = *kit::numberValue(kit::numberText(*d));
  }
  return values;
}

}  // namespace fuzzing
