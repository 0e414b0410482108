/*
 * Holds either a value or an error message and makes callers test which one before using it.
 * Result keeps a T or an Error in one variant; Status serves operations without a value and keeps
 * a flag beside the message. Both are nodiscard, so a compiler can warn when a failure is dropped.
 */
#pragma once
// Result types for the save-file code: a value or a one-line error, never an exception.

#include <string>
#include <utility>
#include <variant>

namespace nrbf {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    // The alternative is picked by position, so the variant never has to choose one by conversion.
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    // Tests success, not the value: a Result<bool> holding false still converts to true.
    explicit operator bool() const { return ok(); }

    // Needs ok(): std::get on the other alternative throws std::bad_variant_access.
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Empty when ok().
    const std::string& error() const {
        // Gives the success case an empty string that outlives the call, since the return is a
        // reference.
        static const std::string kNone;
        return ok() ? kNone : std::get<1>(v_).message;
    }

  private:
    std::variant<T, Error> v_;
};

// Success or a one-line error, for operations that return nothing.
class [[nodiscard]] Status {
  public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) { return Status(std::move(message)); }
    Status(Error error) : error_(std::move(error.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    Status() = default;
    explicit Status(std::string message) : error_(std::move(message)), failed_(true) {}
    std::string error_;
    // This flag decides ok(), so a failure with an empty message is still a failure.
    bool failed_ = false;
};

}  // namespace nrbf
