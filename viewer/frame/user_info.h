// The user name and company of the preferences are stored in LICENCE User in scrambled form:
// a CRC-checked, position-masked record written with a 64-character alphabet of its own. It
// keeps casual readers out and detects damage; it protects nothing. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

struct UserInfo {
    std::string name;
    std::string company;
    bool operator==(const UserInfo&) const = default;
};

// The value of LICENCE User for a name and company (UTF-8; each cut to 63 characters by the
// dialog, the whole record to 255 bytes).
std::string EncodeUserInfo(const UserInfo& info);
// No value when the text does not decode (wrong alphabet, damaged, check value wrong, not
// four items).
std::optional<UserInfo> DecodeUserInfo(std::string_view text);

// The layers below, for tests.
std::string ScrambleUserText(std::string_view text);
std::string UnscrambleUserText(std::string_view text);  // empty when the check fails

// Comma text: items separated by ","; an item holding a blank, a control character, a double
// quote or a comma is enclosed in double quotes with inner quotes doubled.
std::string JoinCommaText(const std::vector<std::string>& items);
std::vector<std::string> SplitCommaText(std::string_view text);

}  // namespace scopra
