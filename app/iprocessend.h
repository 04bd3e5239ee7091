#pragma once

class QString;

// How start-up ends the process when a required module is missing. Behind an interface so
// tests can watch the end instead of losing their process.
class IProcessEnd
{
public:
    virtual ~IProcessEnd() = default;

    // Ends the process as failed; `reason` names the module and what went wrong. The
    // station's own implementation does not return; a test's may, and its caller then
    // stops where it is.
    virtual void endProcess(const QString &reason) = 0;
};
