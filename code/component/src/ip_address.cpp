/*
 * An IPv4 entry made of four line edits separated by dot labels. Focus moves forward after a
 * complete three-digit octet or a typed dot, and back on backspace in an empty field. Every edit
 * recomposes the address in numeric form and emits ipChanged. setIP fills the fields from text,
 * and static helpers check address and mask syntax, compare subnets and probe an address with
 * ping.
 */
#include "component/ip_address.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// One octet from 0 to 255; up to two leading zeros are allowed, as in "007".
const QString kOctet = QStringLiteral("(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)");

bool matchesWhole(const QString& pattern, const QString& text) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}  // namespace

IPAddress::IPAddress(QWidget* parent) : QFrame(parent) {
    // One validator, owned by the frame, serves all four fields and lets each hold at most three
    // digits up to 255.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})")), this);
    const auto make_dot = [this] {
        auto* dot = new QLabel(QStringLiteral("."), this);
        dot->setAlignment(Qt::AlignCenter);
        return dot;
    };
    const auto make_field = [this, validator](int n) {
        auto* field = new QLineEdit(this);
        // setIP finds the fields again by these names, txtIP1 to txtIP4.
        field->setObjectName(QStringLiteral("txtIP%1").arg(n));
        field->setAlignment(Qt::AlignCenter);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        field->setValidator(validator);
        connect(field, &QLineEdit::textChanged, this, &IPAddress::textChanged);
        field->installEventFilter(this);
        return field;
    };
    txtIP1 = make_field(1);
    labDot1 = make_dot();
    txtIP2 = make_field(2);
    labDot2 = make_dot();
    txtIP3 = make_field(3);
    labDot3 = make_dot();
    txtIP4 = make_field(4);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* w : QList<QWidget*>{txtIP1, labDot1, txtIP2, labDot2, txtIP3, labDot3, txtIP4})
        layout->addWidget(w);
}

void IPAddress::setIpText(const QString& text) {
    if (ip != text) ip = text;
}

QString IPAddress::composeNumeric() const {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(txtIP1->text().toUInt())
        .arg(txtIP2->text().toUInt())
        .arg(txtIP3->text().toUInt())
        .arg(txtIP4->text().toUInt());
}

void IPAddress::textChanged(const QString& text) {
    const uint value = text.toUInt();
    // A three-digit value from 100 to 255 is complete, so focus moves on: "19" stays, while "192"
    // moves to the next field.
    if (text.size() == 3 && value >= 100 && value <= 255) focusNextChild();
    ip = composeNumeric();
    emit ipChanged(ip);
}

bool IPAddress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && (field == txtIP1 || field == txtIP2 || field == txtIP3 || field == txtIP4)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text() == QLatin1String("."))
                focusNextChild();
            else if (key->key() == Qt::Key_Backspace && field->text().isEmpty())
                focusPreviousChild();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void IPAddress::setIP(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4) return;
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        auto* field = findChild<QLineEdit*>(QStringLiteral("txtIP%1").arg(i + 1));
        if (!field) continue;
        const QString wanted = matchesWhole(kOctet, parts[i]) ? parts[i] : QString();
        if (field->text() == wanted) continue;
        field->setText(wanted);  // runs textChanged: ipChanged carries the numeric form
        changed = true;
    }
    // The address held is the one last signalled (numeric), never the raw text of the fields.
    if (changed) ip = composeNumeric();
}

void IPAddress::clear() {
    txtIP1->clear();
    txtIP2->clear();
    txtIP3->clear();
    txtIP4->clear();
    txtIP1->setFocus();
}

bool IPAddress::checkIP(const QString& ip_string) {
    return matchesWhole(QStringLiteral("(%1\\.){3}%1").arg(kOctet), ip_string);
}

bool IPAddress::checkSubnetMasks(const QString& ip_string) {
    return matchesWhole(
        QStringLiteral(
            "^((128|192)|2(24|4[08]|5[245]))(.(0|(128|192)|2((24)|(4[08])|(5[245])))){3}$"),
        ip_string);
}

bool IPAddress::isSameSubnet(const QString& ip_address, const QString& ip_gateway,
                             const QString& subnet_mask) {
    if (ip_address == QLatin1String("127.0.0.1")) return true;
    // A text that is not a dotted IPv4 address counts as 0.
    const auto v4 = [](const QString& text) {
        const QStringList parts = text.split(QLatin1Char('.'));
        if (parts.size() != 4) return 0u;
        quint32 value = 0;
        for (const QString& part : parts) {
            bool ok = false;
            const uint octet = part.toUInt(&ok);
            if (!ok || octet > 255) return 0u;
            value = (value << 8) | octet;
        }
        return value;
    };
    const quint32 mask = v4(subnet_mask);
    return (v4(ip_gateway) & mask) == (v4(ip_address) & mask);
}

bool IPAddress::checkIPAvailable(const QString& ip_string) {
    // The text becomes a program argument: only a plain dotted address may get there, so that a
    // text such as "-f" can never turn into an option of ping.
    if (!checkIP(ip_string)) return false;
    QProcess ping;
    ping.start(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"),
                                        QStringLiteral("-W"), QStringLiteral("1"), ip_string});
    // Ping gets 30 seconds. A timeout, a crash or a failure to start kills it and counts as not
    // available.
    if (!ping.waitForFinished(30000) || ping.exitStatus() != QProcess::NormalExit) {
        ping.kill();
        ping.waitForFinished(1000);
        return false;
    }
    QByteArray out = ping.readAllStandardOutput();
    const int zero = out.indexOf('\0');
    if (zero >= 0) out.truncate(zero);
    // Only the output before any NUL byte is searched. A reply line carries ttl=, so true means no
    // host answered.
    return !out.contains("ttl=") && !out.contains("TTL=");
}
