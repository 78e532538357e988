#pragma once

#include "foundation/RefCounter.h"

#include <cstdint>
#include <memory>

namespace ph {

// A reference-counted buffer of `count` elements: file contents as bytes
// (Data<char>) and video frames as 32-bit words (Data<unsigned int>).
template <class T>
class Data : public RefCounter {
public:
    // Element contents are left uninitialised, as for a raw allocation.
    explicit Data(uint32_t count)
        : count_(count), data_(count > 0 ? new T[count] : nullptr) {}

    uint32_t GetCount() const { return count_; }
    T* GetData() { return data_.get(); }
    const T* GetData() const { return data_.get(); }

private:
    uint32_t count_;
    std::unique_ptr<T[]> data_;
};

} // namespace ph
