// A compact JSON writer for one line of output: objects, arrays, integers, doubles in their
// shortest round-trip form, and texts as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scopra::cli {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);  // ASCII keys

    JsonWriter& Int(int64_t value);
    // Shortest text that reads back to the same double; not-a-number and the infinities,
    // which JSON cannot hold, are written as null.
    JsonWriter& Double(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // Windows-1252 bytes from a protocol file.
    JsonWriter& Cp1252Text(std::string_view bytes);
    // Native bytes (paths), reversibly: valid UTF-8 is kept, and every byte that is not part
    // of valid UTF-8 (always 0x80 to 0xFF) is written as the escape of a lone low surrogate,
    // \udc80 to \udcff (the surrogate-escape convention of file-name decoders: in Python,
    // os.fsencode(json.loads(line)["path"]) gives back the path's bytes). Valid UTF-8 never
    // holds a surrogate, so the escape is unambiguous.
    JsonWriter& NativeText(std::string_view bytes);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

  private:
    void BeforeValue();
    void QuotedUtf8(std::string_view utf8);
    void AppendEscaped(std::string_view utf8);

    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

}  // namespace scopra::cli
