/*
 * Turns a par into a short text entry and takes it back only under the key it was written with.
 * The entry is a magic line, a key line and a par line, then a check line holding the hash of the
 * three before it. Reading runs the same path backwards, and ends by encoding the result again to
 * compare it with the bytes.
 */
#include "solver/ParCache.h"

#include <cstdio>
#include <sstream>

namespace tessix::solver {

namespace {

// An entry is a few lines of text, small enough to read whole; anything longer is no entry.
constexpr std::size_t maxEntryBytes = 4096;
// Part of the head decodePar compares, so changing this text turns entries already kept into none.
const std::string magic = "tessix par 1\n";

// FNV-1a in 64 bits; the unsigned char keeps bytes above 127 from being sign-extended into the
// hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Zero-padded to a fixed 16 digits, with one char more for the terminator: 255 gives
// 00000000000000ff.
std::string hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string keyLine(const ParKey& key) {
    std::string cells;
    for (std::uint8_t cell : key.position.cells) {
        if (!cells.empty()) cells += ',';
        cells += std::to_string(cell);
    }
    return "key " + key.version + " " + std::to_string(key.fiveNodes) + " " +
           std::to_string(key.sixWidth) + " " + std::to_string(key.position.size) + " " + cells +
           "\n";
}

std::string body(const ParKey& key, const KeptPar& par) {
    return magic + keyLine(key) + "par " + std::to_string(par.length) + " " +
           std::to_string(par.lowerBound) + " " + (par.optimal ? "optimal" : "bound") + "\n";
}

}  // namespace

// Version and effort stay out of the name, so their entries share one file and the key line tells
// them apart.
std::string parFileName(const Position& position) {
    std::string cells(position.cells.begin(), position.cells.end());
    return "par" + std::to_string(position.size) + "-" + hex64(fnv1a(cells)) + ".txt";
}

std::vector<std::uint8_t> encodePar(const ParKey& key, const KeptPar& par) {
    const std::string text = body(key, par);
    const std::string whole = text + "check " + hex64(fnv1a(text)) + "\n";
    return {whole.begin(), whole.end()};
}

std::optional<KeptPar> decodePar(const ParKey& key, const std::vector<std::uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const std::string head = magic + keyLine(key);
    // A text shorter than the head compares unequal too, so the substr below stays in range.
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;  // another key, or none
    std::istringstream rest(text.substr(head.size()));
    std::string word, kind;
    KeptPar par;
    if (!(rest >> word >> par.length >> par.lowerBound >> kind) || word != "par") {
        return std::nullopt;
    }
    if (kind != "optimal" && kind != "bound") return std::nullopt;
    par.optimal = kind == "optimal";
    if (par.length < 0 || par.lowerBound < 0 || par.lowerBound > par.length) return std::nullopt;
    // The whole entry again from what was read, so that no byte of it can differ unseen.
    return encodePar(key, par) == bytes ? std::optional<KeptPar>(par) : std::nullopt;
}

std::optional<KeptPar> readKeptPar(Files& folder, const ParKey& key) {
    // The extra byte lets a file over the limit show as too long rather than pass as one cut to
    // size.
    ReadResult file = folder.read(parFileName(key.position), maxEntryBytes + 1);
    if (file.error != 0 || file.bytes.size() > maxEntryBytes) return std::nullopt;
    return decodePar(key, file.bytes);
}

int keepPar(Files& folder, const ParKey& key, const KeptPar& par) {
    return folder.replace(parFileName(key.position), encodePar(key, par));
}

}  // namespace tessix::solver
