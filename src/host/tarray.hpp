#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "host/fmemory.hpp"
#include "host/storage_growth.hpp"

// The game's growable array: pointer, count, capacity, with storage from FMemory.
// Elements are moved by the allocator's resize as raw bytes, as the game does; every element
// type used here (ids, FString) owns at most a pointer and so may be moved that way.
// The game's default allocator, named only as TArray's second parameter: it is part of the
// array's type, and so of the names that functions taking or returning one are exported under.
class FDefaultAllocator;

template <class T, class Allocator = FDefaultAllocator>
class TArray {
 public:
  TArray() noexcept = default;
  TArray(const TArray&) = delete;
  TArray& operator=(const TArray&) = delete;
  TArray(TArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TArray& operator=(TArray&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      count_ = std::exchange(other.count_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~TArray() { Release(); }

  [[nodiscard]] T* GetData() noexcept { return data_; }
  [[nodiscard]] const T* GetData() const noexcept { return data_; }
  [[nodiscard]] std::int32_t Num() const noexcept { return count_; }
  [[nodiscard]] std::int32_t Max() const noexcept { return capacity_; }
  [[nodiscard]] T& operator[](std::int32_t index) noexcept { return data_[index]; }
  [[nodiscard]] const T& operator[](std::int32_t index) const noexcept { return data_[index]; }
  [[nodiscard]] T* begin() noexcept { return data_; }
  [[nodiscard]] T* end() noexcept { return data_ + count_; }
  [[nodiscard]] const T* begin() const noexcept { return data_; }
  [[nodiscard]] const T* end() const noexcept { return data_ + count_; }

  // Adds one element, growing the storage by the game's adding rule when it is full.
  template <class... Args>
  T& Emplace(Args&&... args) {
    if (count_ == capacity_) {
      Resize(cradlebond::game::GrownCapacity(std::int64_t{count_} + 1, capacity_));
    }
    T* slot = new (data_ + count_) T(std::forward<Args>(args)...);
    ++count_;
    return *slot;
  }

  // Makes room for exactly `wanted` elements in all, and no more.
  void Reserve(std::int32_t wanted) {
    if (wanted > capacity_) {
      Resize(wanted);
    }
  }

  // Appends `count` elements copied from `source`, reserving exactly what they need.
  void Append(const T* source, std::int32_t count) {
    if (count <= 0) {
      return;
    }
    Reserve(count_ + count);
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(data_ + count_), source, sizeof(T) * count);
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        new (data_ + count_ + i) T(source[i]);
      }
    }
    count_ += count;
  }

  // Drops every element and gives the storage back (resized to zero bytes).
  void Empty() {
    DestroyElements();
    count_ = 0;
    if (capacity_ != 0) {
      Resize(0);
    }
  }

 private:
  // Ids need no destruction, and an array handed over by another plugin may claim a count that
  // its storage does not back.
  void DestroyElements() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (std::int32_t i = 0; i < count_; ++i) {
        data_[i].~T();
      }
    }
  }

  void Resize(std::int32_t capacity) {
    const auto bytes = static_cast<std::uint64_t>(capacity) * sizeof(T);
    void* block = data_ == nullptr ? FMemory::Malloc(bytes, 0) : FMemory::Realloc(data_, bytes);
    if (block == nullptr && capacity != 0) {
      throw std::bad_alloc();
    }
    data_ = static_cast<T*>(block);
    capacity_ = capacity;
  }

  void Release() noexcept {
    DestroyElements();
    if (data_ != nullptr) {
      FMemory::Free(data_);
    }
    data_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }

  T* data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
};

static_assert(sizeof(TArray<std::uint64_t>) == 16, "pointer, count, capacity");
