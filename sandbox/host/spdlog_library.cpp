// spdlog's compiled code, built into the host library for builds that have no spdlog library.
// Plugins attach loggers to the host's sinks, and set_pattern leaves a formatter in those sinks
// that outlives the plugin; its code must be the host's, not the code of a library that the
// host may unload before the next record.
#include <spdlog/common-inl.h>
#include <spdlog/details/backtracer-inl.h>
#include <spdlog/details/log_msg-inl.h>
#include <spdlog/details/log_msg_buffer-inl.h>
#include <spdlog/details/os-inl.h>
#include <spdlog/logger-inl.h>
#include <spdlog/pattern_formatter-inl.h>
#include <spdlog/sinks/base_sink-inl.h>
#include <spdlog/sinks/sink-inl.h>

#include <mutex>

// The host's sinks derive from this instance.
template class spdlog::sinks::base_sink<std::mutex>;
