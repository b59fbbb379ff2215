// keybuffer.h - the keyboard buffer every backend shares.
//
// Keys pressed while the program is busy wait here and are read in order.
// Like a PC's type-ahead buffer it holds 16 codes; when it is full the newest
// key is dropped. So a pupil who leans on the keyboard during a pause queues
// at most 16 tries (each wrong try costs two and a half seconds), and the
// quiz is answerable again within 40 seconds. A key without a character is
// stored as its two codes (0, scan code) and is kept or dropped as a whole.
#pragma once

#include <cstdint>

namespace device {

class KeyBuffer {
public:
    static constexpr int Capacity = 16;  // codes: 8 two-code keys, or 16 plain ones

    // Adds a key with a character. Returns false if the buffer was full.
    bool PushChar(uint8_t code) { return Push(&code, 1); }

    // Adds a key without a character: 0, then its scan code.
    bool PushScan(uint8_t scan) {
        const uint8_t codes[2] = {0, scan};
        return Push(codes, 2);
    }

    bool Empty() const { return count_ == 0; }

    // Removes and returns the oldest code; 0 if empty (check Empty first).
    uint8_t Pop() {
        if (count_ == 0) return 0;
        const uint8_t code = codes_[head_];
        head_ = (head_ + 1) % Capacity;
        --count_;
        return code;
    }

    void Clear() { head_ = count_ = 0; }

private:
    bool Push(const uint8_t* codes, int n) {
        if (count_ + n > Capacity) return false;
        for (int i = 0; i < n; ++i) codes_[(head_ + count_ + i) % Capacity] = codes[i];
        count_ += n;
        return true;
    }

    uint8_t codes_[Capacity] = {};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace device
