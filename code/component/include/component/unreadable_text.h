#pragma once
// A text of the operator's in a data model that does not read (a damaged library, a truncated
// seam list): it is copied beside its key before anything may replace it, and the page that
// shows the data says so once. GUI thread only.
#include <QString>
#include <string>

class QWidget;

#include <pendio/data_model.h>

namespace welding {

class UnreadableText {
public:
    // The key that keeps the unreadable texts of `key`: a list of texts, oldest first.
    static std::string copyKey(const std::string& key) { return key + "_unreadable"; }
    // True for a text of blanks only: nothing is stored (a fresh installation stores ""), and
    // nothing is there to read or to keep.
    static bool isBlank(const std::string& text) {
        return text.find_first_not_of(" \t\r\n") == std::string::npos;
    }

    // Adds `text` to the copies of `key` (once per distinct text), logs it, and remembers
    // `notice` for the page. A blank text holds nothing and is not kept.
    void keep(telm::pendio::DataModel* model, const std::string& key, const std::string& text, const QString& notice);
    // When `key` holds a value of another type than text (read as the empty text), adds that value,
    // written as JSON, to the copies of `key` as keep() does; true then.
    bool keepOtherType(telm::pendio::DataModel* model, const std::string& key, const QString& notice);
    // Remembers a notice when nothing needs a copy (the damaged part stays where it is).
    void remember(const QString& notice) { notice_ = notice; }
    // A warning toast with the notice over `page`, the page that shows the data, on the pendant's
    // main window; it goes when the page is left. The first time only.
    void tellOnce(QWidget* page);
    bool pending() const { return !notice_.isEmpty(); }

private:
    QString notice_;
};

}  // namespace welding
