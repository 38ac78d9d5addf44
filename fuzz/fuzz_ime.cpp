// The input method: the Latin-to-Mongolian conversion and the dictionary lookups on any
// text (first byte even), or a field driven key by key through the input (first byte odd).
#include "fuzz_check.h"

#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "ime_input/ime_input.h"

#include <QCoreApplication>

namespace {

// A field's text and selection, strict about the edits it is asked for.
class Field : public ime::TextController
{
public:
    QString value;
    int base = -1;
    int extent = -1;

    QString text() const override { return value; }
    int selectionBase() const override { return base; }
    int selectionExtent() const override { return extent; }
    void replace(int start, int end, const QString &with) override
    {
        FUZZ_CHECK(0 <= start && start <= end && end <= value.size());
        value.replace(start, end - start, with);
    }
    void setCaret(int position) override
    {
        FUZZ_CHECK(0 <= position && position <= value.size());
        base = extent = position;
    }
};

void convert(const QString &text)
{
    const QStringList rules = ime::algorithmSuggestion(text);
    FUZZ_CHECK(!rules.isEmpty());
    FUZZ_CHECK(rules.size() <= ime::maxAlgorithmCandidates);
    const QStringList all = ime::suggestion(text);
    for (const QString &word : all)
        (void)ime::nextSuggestion(word);
    FUZZ_CHECK(ime::db().dbSuggestion(text).size() <= ime::Db::maxSuggestions);
    (void)ime::nextSuggestion(text);
}

// Each byte is one key: letters, digits and marks type themselves; a few low values are the
// keys that steer the composition.
void typeKeys(const uint8_t *data, size_t size)
{
    Field field;
    qint64 now = 1000;
    ime::ImeInput input(field, ime::Suggester::engine(), [&now] { return now; });
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        ime::KeyStroke stroke;
        now += b & 0x80 ? 1000 : 50;
        switch (b & 0x7f) {
        case 0:
            stroke.key = Qt::Key_Shift;
            break;
        case 1:
            stroke.key = Qt::Key_Shift;
            stroke.down = false;
            break;
        case 2:
            stroke.key = Qt::Key_Backspace;
            break;
        case 3:
            stroke.key = Qt::Key_Return;
            break;
        case 4:
            stroke.key = Qt::Key_Escape;
            break;
        case 5:
            input.focusChanged(b & 0x80);
            continue;
        case 6: // Moves the selection, as a click in the field would.
            field.base = field.value.isEmpty() ? -1 : int(i % (field.value.size() + 1));
            field.extent = field.value.isEmpty() ? -1 : int((i * 7) % (field.value.size() + 1));
            continue;
        case 7:
            stroke.key = Qt::Key_A;
            stroke.text = QStringLiteral("a");
            stroke.modifiers = Qt::ControlModifier;
            break;
        default:
            stroke.text = QString(QChar(b & 0x7f));
            stroke.key = (b & 0x7f) >= 'a' && (b & 0x7f) <= 'z' ? Qt::Key_A + ((b & 0x7f) - 'a') : int(b & 0x7f);
            stroke.autoRepeat = b & 0x80;
            break;
        }
        (void)input.handleKey(stroke);
        FUZZ_CHECK(input.page() >= 0 && input.page() <= input.lastPage());
        FUZZ_CHECK(input.pageCandidates().size() <= ime::ImeInput::pageSize);
        (void)input.pageLabels();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt SQL loads its drivers through the application object.
    static QCoreApplication app(*argc, *argv);
    if (!ime::db().openFile(QStringLiteral(IME_ASSET)) || !ime::db().isUsable()) {
        std::fprintf(stderr, "cannot open the dictionary %s\n", IME_ASSET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        convert(QString::fromUtf8(fuzz::bytes(data + 1, size - 1)));
    else
        typeKeys(data + 1, size - 1);
    return 0;
}
