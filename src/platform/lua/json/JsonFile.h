#pragma once
// The file side of rapidjson.load and rapidjson.dump.
#include <string>
#include <string_view>

namespace platform::lua::json {

// Reads the whole file into `text`. On failure returns false with `error` naming the file and
// the reason ("data/x.json: No such file or directory").
bool readWholeFile(const char* path, std::string& text, std::string& error);

// Replaces the file with `data`: writes a temporary file beside it, flushes it to disk and renames
// it over the file, so that readers see the old or the new content, never a part. On failure
// returns false with `error` naming the file and the reason, and leaves no temporary file.
bool writeFileAtomically(const char* path, std::string_view data, std::string& error);

}  // namespace platform::lua::json
