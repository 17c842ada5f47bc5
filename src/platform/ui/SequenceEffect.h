#pragma once

#include "platform/ui/EffectGroup.h"

namespace platform::ui {

// Plays several effects one after another; it ends when the last has ended.
class SequenceEffect final : public EffectGroup {
    Q_OBJECT

public:
    explicit SequenceEffect(QObject* parent = nullptr);

    void play() override;
    // Plays every remaining child to its end at once.
    void end() override;
    void stop() override;

private:
    void childEnded() override;
    void finishSequence();

    int m_current = -1;
    bool m_stopping = false;
    bool m_ending = false;
};

} // namespace platform::ui
