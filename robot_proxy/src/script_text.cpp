/*
 * Undoes the escaping of script event texts, then strips their enclosing quotes; the constructor
 * of RobotProxy applies unescape first and unquote second to each script error text.
 */
#include "script_text.h"

namespace telm::orvo_sdk {

QString unescapeScriptText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 't') {
            out += '\t';
        } else if (next == '\\') {
            out += '\\';
        }
    }
    return out;
}

QString unquoteScriptText(const QString& text) {
    // The five-character minimum keeps short quoted texts unchanged: "\"abc\"" (5) becomes abc,
    // but "\"ab\"" (4) and "\"\"" are returned as they are.
    if (text.size() >= 5 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

}  // namespace telm::orvo_sdk
