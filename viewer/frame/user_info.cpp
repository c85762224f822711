#include "frame/user_info.h"

#include <array>
#include <cstdint>

#include "protocol/checksum.h"

namespace scopra {
namespace {

// The constants of the scrambler. Files written earlier are read with them: never change.
// The mask step is a multiple of 32, so a mask is never 0x30: the record always ends with
// the masked item "0", whose byte therefore can never become a zero that looks like padding.
constexpr uint8_t kMaskStep = 0xE0;
constexpr uint32_t kCrcSeed = 0x1D0F5A3Cu;
constexpr std::string_view kFillerWord = "Anwender";
constexpr std::string_view kAlphabet =
    "IS34OWJo1RP9qYkds5jz6xElyhC_g-GF2uZwaTnKtLMvmibA0XVeprDUNQHfcB78";
static_assert(kAlphabet.size() == 64);

constexpr std::size_t kMaxRecord = 255;
constexpr std::size_t kCheckBytes = 4;
// The stored value is read back cut to 255 characters, which carry 63 groups of three bytes:
// the text written keeps within those 189 bytes with its check value.
constexpr std::size_t kMaxValueChars = 255;
constexpr std::size_t kMaxText = kMaxValueChars / 4 * 3 - kCheckBytes;

uint8_t Mask(std::size_t position) {
    return static_cast<uint8_t>((position + 1) * kMaskStep);
}

int AlphabetValue(char c) {
    std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool NeedsQuotes(std::string_view item) {
    for (char c : item) {
        if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',') {
            return true;
        }
    }
    return false;
}

// Shortens a UTF-8 text by its last character.
void DropLastCharacter(std::string& text) {
    while (!text.empty()) {
        unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) {
            break;  // not a continuation byte: the character is gone
        }
    }
}

}  // namespace

std::string JoinCommaText(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        const std::string& item = items[i];
        if (!NeedsQuotes(item)) {
            text += item;
            continue;
        }
        text += '"';
        for (char c : item) {
            text += c;
            if (c == '"') {
                text += '"';
            }
        }
        text += '"';
    }
    return text;
}

std::vector<std::string> SplitCommaText(std::string_view text) {
    std::vector<std::string> items;
    if (text.empty()) {
        return items;
    }
    std::size_t i = 0;
    while (true) {
        std::string item;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything between the closing quote and the next comma belongs to the item.
            while (i < text.size() && text[i] != ',') {
                item += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',') {
                item += text[i++];
            }
        }
        items.push_back(std::move(item));
        if (i >= text.size()) {
            break;
        }
        ++i;  // the comma; a comma at the very end gives a last, empty item
    }
    return items;
}

std::string ScrambleUserText(std::string_view text) {
    std::string record(kCheckBytes, '\0');
    std::string masked;
    masked.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        masked += static_cast<char>(static_cast<uint8_t>(text[i]) ^ Mask(i));
    }
    uint32_t crc = Crc32NoInversion(kCrcSeed, masked);
    for (std::size_t b = 0; b < kCheckBytes; ++b) {
        record[b] = static_cast<char>((crc >> (8 * b)) & 0xFF);
    }
    record += masked;
    if (record.size() > kMaxRecord) {
        record.resize(kMaxRecord);
    }
    while (record.size() % 3 != 0) {
        record += '\0';
    }
    std::string out;
    out.reserve(record.size() / 3 * 4);
    for (std::size_t i = 0; i < record.size(); i += 3) {
        auto a = static_cast<uint8_t>(record[i]);
        auto b = static_cast<uint8_t>(record[i + 1]);
        auto c = static_cast<uint8_t>(record[i + 2]);
        out += kAlphabet[a & 63];
        out += kAlphabet[b & 63];
        out += kAlphabet[c & 63];
        out += kAlphabet[(a >> 6) * 16 + (b >> 6) * 4 + (c >> 6)];
    }
    return out;
}

std::string UnscrambleUserText(std::string_view text) {
    std::vector<uint8_t> values;
    values.reserve(text.size());
    for (char c : text) {
        int v = AlphabetValue(c);
        if (v >= 0) {
            values.push_back(static_cast<uint8_t>(v));
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i + 4 <= values.size(); i += 4) {
        uint8_t p = values[i], q = values[i + 1], r = values[i + 2], s = values[i + 3];
        bytes += static_cast<char>(p + (s & 48) * 4);
        bytes += static_cast<char>(q + (s & 12) * 16);
        bytes += static_cast<char>(r + (s & 3) * 64);
    }
    while (!bytes.empty() && bytes.back() == '\0') {
        bytes.pop_back();
    }
    if (bytes.size() < kCheckBytes) {
        return {};
    }
    uint32_t stored = 0;
    for (std::size_t b = 0; b < kCheckBytes; ++b) {
        stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[b])) << (8 * b);
    }
    std::string_view masked = std::string_view(bytes).substr(kCheckBytes);
    if (Crc32NoInversion(kCrcSeed, masked) != stored) {
        return {};
    }
    std::string plain;
    plain.reserve(masked.size());
    for (std::size_t i = 0; i < masked.size(); ++i) {
        plain += static_cast<char>(static_cast<uint8_t>(masked[i]) ^ Mask(i));
    }
    return plain;
}

std::string EncodeUserInfo(const UserInfo& info) {
    std::string name = info.name;
    std::string company = info.company;
    std::string text = JoinCommaText({name, company, std::string(kFillerWord), "0"});
    // Rather than cutting the text (which would lose the last items and with them name and
    // company), the longer of the two gives up characters until the whole fits. Names of
    // 63 characters each fit unless they are made of many multi-byte characters.
    while (text.size() > kMaxText && !(name.empty() && company.empty())) {
        DropLastCharacter(name.size() >= company.size() ? name : company);
        text = JoinCommaText({name, company, std::string(kFillerWord), "0"});
    }
    return ScrambleUserText(text);
}

std::optional<UserInfo> DecodeUserInfo(std::string_view text) {
    if (text.size() > kMaxValueChars) {
        text = text.substr(0, kMaxValueChars);
    }
    std::string plain = UnscrambleUserText(text);
    if (plain.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> items = SplitCommaText(plain);
    if (items.size() != 4) {
        return std::nullopt;
    }
    return UserInfo{items[0], items[1]};
}

}  // namespace scopra
