#pragma once
// What `systemctl --user` answered: its exit status and the lines it wrote
// on its error output, which are in English and name systemd's internals.
// A person reads the trouble in Chinese words first; systemctl's own lines
// follow in parentheses, for whoever has to look further.

#include <QString>

struct SystemctlAnswer {
    // A status alone converts, so a stand-in manager can answer with a number.
    SystemctlAnswer(int exitStatus = 0, QString errorLines = {}) // NOLINT(google-explicit-constructor)
        : status(exitStatus), errors(std::move(errorLines))
    {
    }
    int status;     // -1 when systemctl could not be run or did not answer
    QString errors; // its error output, trimmed
    bool ok() const { return status == 0; }
};

// Why the user's service manager did not take a change, in Chinese words
// ("连接不到用户服务管理器"); empty for an answer that succeeded.
QString systemctlTrouble(const SystemctlAnswer& answer);

// `told` followed by systemctl's own lines in parentheses, when it wrote any.
QString withSystemctlDetails(const QString& told, const SystemctlAnswer& answer);
