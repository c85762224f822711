// The text of one CSV file while it is put together. The library keeps one buffer for its
// whole life, so that exporting protocol after protocol reuses the same memory instead of
// taking fresh pages from the system each time, and point lines are written straight into it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace scopra::excel {

class CsvBuffer {
  public:
    void Clear() { size_ = 0; }

    void Append(std::string_view text) {
        char* p = Room(text.size());
        if (!text.empty())
            std::memcpy(p, text.data(), text.size());
        size_ += text.size();
    }
    void Append(char c) {
        *Room(1) = c;
        ++size_;
    }

    // Room for at least `count` more characters: write them at the pointer returned, then
    // pass the end of what was written to Commit.
    char* Room(size_t count) {
        if (capacity_ - size_ < count)
            Grow(count);
        return data_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

    std::string_view View() const { return {data_.get(), size_}; }
    size_t Capacity() const { return capacity_; }

    // Gives the memory back to the system (after an unusually large file).
    void Release() {
        data_.reset();
        size_ = 0;
        capacity_ = 0;
    }

  private:
    void Grow(size_t count) {
        size_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
        while (capacity - size_ < count)
            capacity *= 2;
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0)
            std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace scopra::excel
