#pragma once

#include <string>

#include "core/result.hpp"

namespace verdel::shell {

// Moves a file or folder to the desktop trash.
core::Result<void> trash_to_desktop(const std::string& path);

}  // namespace verdel::shell
