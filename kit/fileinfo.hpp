// The data-file existence probe: 0 when the current directory holds an entry (file or directory)
// of exactly that name, 1 otherwise, including when the directory cannot be read. It opens
// nothing and never raises a console error.
#pragma once

#include <string_view>

namespace kit {

int fileExists(std::string_view name);

}  // namespace kit
