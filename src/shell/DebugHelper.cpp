/*
 * Stores the debug text after scrubSecrets has run over it, turning a null result into empty text
 * before assignProperty sees it.
 */
#include "shell/DebugHelper.h"

#include "platform/core/UncaughtError.h"

namespace shell {

DebugHelper* DebugHelper::getInstance()
{
    static DebugHelper instance;
    return &instance;
}

void DebugHelper::setDebugText(const QString& text)
{
    QString value = platform::core::scrubSecrets(text);
    if (value.isNull()) {
        value = QStringLiteral("");
    }
    assignProperty(DEBUG_TEXT, m_debugText, value);
}

} // namespace shell
