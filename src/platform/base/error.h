#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// Base of every error the engine and the game raise for misuse or broken content.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class ArgumentError : public Error {
public:
    using Error::Error;
};

class ArgumentOutOfRangeError : public Error {
public:
    using Error::Error;
};

class InvalidOperationError : public Error {
public:
    using Error::Error;
};

class NotImplementedError : public Error {
public:
    using Error::Error;
};

class ApplicationError : public Error {
public:
    using Error::Error;
};

class MissingReferenceError : public Error {
public:
    using Error::Error;
};

/// Raised where a null reference would have been dereferenced.
class NullReferenceError : public Error {
public:
    explicit NullReferenceError(
        const std::string& message = "Object reference not set to an instance of an object")
        : Error(message) {}
};

}  // namespace platform
