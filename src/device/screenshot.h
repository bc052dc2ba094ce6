// Screenshots: the screen as it shows now (through the current palette) as a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace zire {

bool WriteScreenPng(const std::filesystem::path& path, std::string* error);

}  // namespace zire
