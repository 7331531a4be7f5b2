#pragma once
// Base of every screen and widget: visible exactly while its object is active, with a
// cancellation scope per showing so that hiding a screen stops the work it started.
#include "platform/core/Cancellation.h"
#include "platform/engine/Component.h"

#include <memory>

class BaseUI : public vanta::Component {
public:
    virtual void Show();
    virtual void Hide();
    void OnDestroy() override;

protected:
    // Replaced at each Show, cancelled at Hide; null before the first showing.
    std::shared_ptr<vanta::CancellationTokenSource> _cancellationToken;
};
