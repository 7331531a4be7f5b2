#pragma once
// Declarations of the conditional-compilation switches that build tooling may set, and the
// table of everything declared. Declare a switch at namespace scope with
//   static const DefineDeclaration declared{DeclareDefineAttribute("System", "SWITCH", "what it does")};
#include <string>
#include <vector>

namespace korvane::tessel::defineutils {

class DeclareDefineAttribute {
public:
    DeclareDefineAttribute(std::string systemId, std::string define, std::string description = {})
        : DeclareDefineAttribute(std::move(systemId), std::move(define), std::move(description), false) {}

    const std::string& Define() const { return _define; }
    const std::string& SystemId() const { return _systemId; }
    const std::string& Description() const { return _description; }
    bool IsOptional() const { return _isOptional; }

    bool operator==(const DeclareDefineAttribute&) const = default;

protected:
    DeclareDefineAttribute(std::string systemId, std::string define, std::string description, bool isOptional)
        : _define(std::move(define)), _systemId(std::move(systemId)), _description(std::move(description)),
          _isOptional(isOptional) {}

private:
    std::string _define;
    std::string _systemId;
    std::string _description;
    bool _isOptional;
};

class DeclareDefineOptionalAttribute : public DeclareDefineAttribute {
public:
    DeclareDefineOptionalAttribute(std::string systemId, std::string define, std::string description = {})
        : DeclareDefineAttribute(std::move(systemId), std::move(define), std::move(description), true) {}
};

// Every switch declared so far, in declaration order. Declaring the same switch of the same
// system again keeps the first declaration.
class DeclaredDefines {
public:
    static void Declare(const DeclareDefineAttribute& declaration);
    static const std::vector<DeclareDefineAttribute>& All();
    static std::vector<DeclareDefineAttribute> OfSystem(const std::string& systemId);
};

// Declares a switch while the program starts. Put it in a file the program already uses, or
// the linker may leave it out of a static library.
struct DefineDeclaration {
    explicit DefineDeclaration(const DeclareDefineAttribute& declaration) {
        DeclaredDefines::Declare(declaration);
    }
};

} // namespace korvane::tessel::defineutils
