#pragma once

#include "foundation/RefCounter.h"

#include <ogg/ogg.h>

namespace wf {

// One logical stream of an Ogg file: its serial number and the state that
// reassembles its packets from pages.
class OggStream : public ph::RefCounter {
public:
    explicit OggStream(int serial) : serial_(serial) { ogg_stream_init(&state_, serial); }
    ~OggStream() override { ogg_stream_clear(&state_); }

    int GetSerial() const { return serial_; }
    ogg_stream_state* GetState() { return &state_; }

private:
    int serial_;
    ogg_stream_state state_;
};

} // namespace wf
