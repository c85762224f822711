// The windows of the program: created once each, in one fixed order, and kept until the
// program ends (showing and hiding never creates or frees a window). A window's constructor
// may use every window created before it (FindWindow<T>()).
//
// The order lives in WindowSet::CreateAll (window_set.cpp); adding a window is one line
// there: Add<TBrowserForm>();
#pragma once

#include <QWidget>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace scopra {

class WindowSet {
  public:
    WindowSet();
    ~WindowSet();  // destroys the windows in the reverse order of creation
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // The one set of the running program; null when none exists (tests build windows alone).
    static WindowSet* Instance();

    // Creates every window of the program in the fixed order, then connects them
    // (window_order.cpp, part of the program itself).
    void CreateAll();
    // Destroys the windows, last created first (each saves its position).
    void DestroyAll();

    template <class T>
    T* Find() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    template <class T>
    T* Add() {
        auto window = std::make_unique<T>();
        T* raw = window.get();
        byType_[std::type_index(typeid(T))] = raw;
        windows_.push_back(std::move(window));
        return raw;
    }

    const std::vector<std::unique_ptr<QWidget>>& Windows() const { return windows_; }

  private:
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::unordered_map<std::type_index, QWidget*> byType_;
};

// The program's window of class T, or null when it does not exist (yet).
template <class T>
T* FindWindow() {
    WindowSet* set = WindowSet::Instance();
    return set ? set->Find<T>() : nullptr;
}

}  // namespace scopra
