// A growing array that reports running out of memory instead of ending the
// program as std::vector would: a settings file may be as large as the disk
// allows, and a catalogue entry is allowed to fail alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace launcher {

// Frees memory an array holds: its own with delete[], memory it was given
// (a file mapped into memory) with the function that came with it.
template <typename T>
struct ArrayRelease {
    void (*release)(T*) = nullptr;

    ArrayRelease() = default;
    ArrayRelease(std::default_delete<T[]>) {}  // so that a plain buffer converts
    explicit ArrayRelease(void (*releaseGiven)(T*)) : release(releaseGiven) {}
    void operator()(T* data) const {
        if (release) {
            release(data);
        } else {
            delete[] data;
        }
    }
};

// A plain buffer, or memory that a function releases.
template <typename T>
using ArrayBuffer = std::unique_ptr<T[], ArrayRelease<T>>;

// Elements are default-constructed when the array grows (plain records stay
// uninitialised) and moved when it moves.
template <typename T>
class NothrowArray {
public:
    std::size_t Size() const { return size_; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T* Data() const { return data_.get(); }
    T& Last() { return data_[size_ - 1]; }

    // False, and nothing changed, without memory.
    bool Append(const T* items, std::size_t count) {
        if (!MakeRoom(count)) return false;
        std::copy_n(items, count, data_.get() + size_);
        size_ += count;
        return true;
    }
    bool Push(T item) {
        if (!MakeRoom(1)) return false;
        data_[size_++] = std::move(item);
        return true;
    }
    // One more element at the end, as T's default constructor leaves it,
    // to be filled in place; nullptr without memory.
    T* Extend() {
        if (!MakeRoom(1)) return nullptr;
        return &data_[size_++];
    }
    // Undoes the last Extend (or Push), leaving its slot as a new one.
    void DropLast() { data_[--size_] = T(); }
    // Room for that many in all.
    bool Reserve(std::size_t count) {
        if (count <= capacity_) return true;
        ArrayBuffer<T> grown(new (std::nothrow) T[count]);
        if (!grown) return false;
        std::move(data_.get(), data_.get() + size_, grown.get());
        data_ = std::move(grown);
        capacity_ = count;
        return true;
    }
    // Takes over size filled elements as the whole array. Memory given with
    // a release function is never written: the array is full, and grows into
    // memory of its own.
    void Adopt(ArrayBuffer<T> data, std::size_t size) {
        data_ = std::move(data);
        size_ = capacity_ = size;
    }
    // Copies memory given with a release function into memory of its own
    // and releases it; false, and nothing changed, without memory.
    bool OwnMemory() {
        if (!data_.get_deleter().release) return true;
        ArrayBuffer<T> own(new (std::nothrow) T[size_ == 0 ? 1 : size_]);
        if (!own) return false;
        std::copy_n(data_.get(), size_, own.get());
        data_ = std::move(own);
        capacity_ = size_;
        return true;
    }

private:
    bool MakeRoom(std::size_t count) {
        if (count <= capacity_ - size_) return true;
        const std::size_t most = SIZE_MAX / sizeof(T);
        if (count > most - size_) return false;
        const std::size_t doubled =
            capacity_ < most / 2 ? std::max<std::size_t>(capacity_ * 2, 16) : most;
        return Reserve(std::max(doubled, size_ + count));
    }

    ArrayBuffer<T> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace launcher
