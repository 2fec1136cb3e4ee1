#pragma once

#include <string>
#include <vector>

namespace quorvel
{

// Every message a check of a project or project document collected, in the order found.
struct ProjectValidationResult
{
    std::vector<std::string> errors;

    bool isValid() const { return errors.empty(); }
    void addError (std::string message) { errors.push_back (std::move (message)); }
};

} // namespace quorvel
