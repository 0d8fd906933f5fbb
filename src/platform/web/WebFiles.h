// The game's files in the browser's storage: each file is one record of the page's IndexedDB
// database (page/files.js), its bytes exactly as the terminal game keeps them, so that they can be
// carried between the two. A replace writes the whole record in one transaction, which the
// browser commits whole or not at all: no temporary file is needed and none is ever left. The
// lock of a file is the browser's lock manager (navigator.locks) under the file's name, which
// every tab of the page shares, so the transactions of two tabs follow each other as those of two
// games on one folder do.
#pragma once

#include "platform/Platform.h"

namespace tessix {

class WebFiles : public Files {
public:
    ReadResult read(const std::string& name, std::size_t maxBytes) override;
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    void removeStaleTemporaries(const std::string& name) override;
    LockResult lock(const std::string& name) override;
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    bool exists(const std::string& name) override;
};

}  // namespace tessix
