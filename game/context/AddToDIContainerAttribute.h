#pragma once
// Marks a scene component class for registration in a container when the component is found
// after a scene load or by the objects factory: in the root container when GlodalContainer is
// true, else in the scene's container. Applied as a base class:
//     class CameraManager : public vanta::Component, public AddToDIContainerAttribute<false>
// A class derived from a marked class is marked too, and is registered under its own class.

// What a component of a marked class is seen through at run time.
class IAddToDIContainer {
public:
    virtual ~IAddToDIContainer() = default;
    virtual bool GlodalContainer() const = 0;
};

template <bool Glodal> class AddToDIContainerAttribute : public IAddToDIContainer {
public:
    bool GlodalContainer() const final { return Glodal; }
};
