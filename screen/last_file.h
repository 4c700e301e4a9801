// The file a window program last opened through its file chooser, kept in
// the user's config folder (folders.h) so that the next chooser starts
// beside it. Remembering is a convenience: a config folder that is missing,
// unreadable or unwritable only means nothing is remembered, and no message
// is shown.
#pragma once

#include <string>

// What is remembered, by the name of its file in the config folder.
constexpr const char* lastScenarioKey = "last-scenario";  // fieldplan's Scenario file
constexpr const char* lastArchiveKey = "last-archive";    // tilescope's game archive

// The path remembered under `key`; "" when there is none.
std::string rememberedFile(const char* key);
// Remembers `path` under `key`; the old one is replaced whole or kept.
void rememberFile(const char* key, const std::string& path);
