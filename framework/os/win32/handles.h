// Owners of what the system hands out and must be given back: a handle
// closed, a registry key closed, a search ended, memory freed, on every path
// out of the scope that holds it.
#pragma once

#include "framework/os/win32/windows_headers.h"
// after windows.h
#include <objbase.h>

#include <utility>

namespace os::win32 {

// Owns one value of type T; Traits tells the value that holds nothing,
// whether a value holds something, and how to give it back.
template <typename T, typename Traits>
class Owned {
public:
    Owned() = default;
    explicit Owned(T value) : m_value(value) {}
    ~Owned() { Reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : m_value(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            m_value = other.Release();
        }
        return *this;
    }

    T Get() const { return m_value; }
    explicit operator bool() const { return Traits::Holds(m_value); }
    // For a call that hands out the value through a pointer: gives back what
    // is held first.
    T* Put() {
        Reset();
        return &m_value;
    }
    T Release() { return std::exchange(m_value, Traits::None()); }
    void Reset() {
        if (Traits::Holds(m_value)) Traits::GiveBack(m_value);
        m_value = Traits::None();
    }

private:
    T m_value = Traits::None();
};

// A kernel handle (a file, a process, a thread, a job, a pipe). The system
// marks a missing one with null or INVALID_HANDLE_VALUE, by call.
struct HandleTraits {
    static HANDLE None() { return nullptr; }
    static bool Holds(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void GiveBack(HANDLE handle) { ::CloseHandle(handle); }
};
using UniqueHandle = Owned<HANDLE, HandleTraits>;

// A search of FindFirstFile.
struct FindTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool Holds(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void GiveBack(HANDLE handle) { ::FindClose(handle); }
};
using UniqueFind = Owned<HANDLE, FindTraits>;

// A registry key the program opened or created (never one of the
// predefined roots, which are not closed).
struct KeyTraits {
    static HKEY None() { return nullptr; }
    static bool Holds(HKEY key) { return key != nullptr; }
    static void GiveBack(HKEY key) { ::RegCloseKey(key); }
};
using UniqueKey = Owned<HKEY, KeyTraits>;

// Memory the system allocated with LocalAlloc (FormatMessage,
// CommandLineToArgvW).
template <typename T>
struct LocalTraits {
    static T* None() { return nullptr; }
    static bool Holds(T* memory) { return memory != nullptr; }
    static void GiveBack(T* memory) { ::LocalFree(memory); }
};
template <typename T>
using LocalMemory = Owned<T*, LocalTraits<T>>;

// Memory the shell allocated with CoTaskMemAlloc (SHGetKnownFolderPath).
// The program that uses it links ole32.
template <typename T>
struct CoTaskTraits {
    static T* None() { return nullptr; }
    static bool Holds(T* memory) { return memory != nullptr; }
    static void GiveBack(T* memory) { ::CoTaskMemFree(memory); }
};
template <typename T>
using CoTaskMemory = Owned<T*, CoTaskTraits<T>>;

}  // namespace os::win32
