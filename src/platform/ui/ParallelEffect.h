#pragma once

#include "platform/ui/EffectGroup.h"

namespace platform::ui {

// Plays several effects together; it ends when the last of them has ended.
class ParallelEffect final : public EffectGroup {
    Q_OBJECT

public:
    explicit ParallelEffect(QObject* parent = nullptr);

    void play() override;
    void end() override;
    void stop() override;

private:
    void childEnded() override;

    int m_running = 0;
    bool m_playingChildren = false;
};

} // namespace platform::ui
