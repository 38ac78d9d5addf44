pragma Singleton
import QtQuick

// Every icon of the program, in one place. The screens name icons by the code points of
// the "LineariconsFree" font or by the toolkit's standard names; both map onto glyphs of the
// Material Icons font.
QtObject {
    readonly property string family: "Material Icons"

    // "LineariconsFree" code point -> glyph
    readonly property var linear: ({
        "E867": "\ue88a", // home
        "E8D6": "\ue8b6", // search
        "E8CC": "\ue2c4", // download
        "E891": "\ue7fd", // person
        "E87A": "\ue87e", // heart outline
        "E887": "\ue879", // sign out
        "E890": "\ue03b", // add to album
        "E8CF": "\ue80d", // share
        "E8DB": "\ue5cc"  // chevron
    })
    function lnr(code) { return linear[code] || "" }

    readonly property string play: "\ue037"
    readonly property string pause: "\ue034"
    readonly property string skipNext: "\ue044"
    readonly property string skipPrevious: "\ue045"
    readonly property string repeatAll: "\ue040"
    readonly property string repeatOne: "\ue041"
    readonly property string shuffle: "\ue043"
    readonly property string volume: "\ue050"
    readonly property string queue: "\ue03d"
    readonly property string more: "\ue5d4"
    readonly property string close: "\ue5cd"
    readonly property string minimize: "\ue15b"
    readonly property string maximize: "\ue3c1"
    readonly property string help: "\ue8fd"
    readonly property string back: "\ue5c4"
    readonly property string favorite: "\ue87d"
    readonly property string check: "\ue5ca"
    readonly property string error: "\ue001"
    readonly property string deleteIcon: "\ue872"
    readonly property string folder: "\ue2c8"
    readonly property string downloading: "\ue2c0"
}
