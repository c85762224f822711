#include "source_scan.h"

#include <fstream>
#include <sstream>

namespace scopra::test {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithoutComments(const std::string& source) {
    std::string out = source;
    // Code, inside a line comment, inside a block comment, inside a string literal, inside a
    // character literal.
    enum { Code, Line, Block, String, Char } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = Line;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = Block;
                    out[i] = ' ';
                } else if (c == '"') {
                    state = String;
                } else if (c == '\'') {
                    state = Char;
                }
                break;
            case Line:
                if (c == '\n') {
                    state = Code;
                } else {
                    // The newline itself is kept, so line numbering does not change.
                    out[i] = ' ';
                }
                break;
            case Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case String:
            case Char:
                // A backslash skips the next character, so an escaped quote does not end the
                // literal.
                if (c == '\\') {
                    ++i;
                } else if ((state == String && c == '"') || (state == Char && c == '\'')) {
                    state = Code;
                }
                break;
        }
    }
    return out;
}

}  // namespace scopra::test
