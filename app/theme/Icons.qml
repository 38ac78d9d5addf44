pragma Singleton
import QtQuick

// Every icon of the program, in one place. The screens name icons by the code points of
// the "LineariconsFree" font or by the toolkit's standard names; both map onto glyphs of the
// program's own icon font (tools/fonts/icons.tsv), which nothing else on the system provides.
QtObject {
    readonly property string family: "Varuno Icons"

    // "LineariconsFree" code point -> glyph
    readonly property var linear: ({
        "E867": "\uf100", // home
        "E8D6": "\uf101", // search
        "E8CC": "\uf102", // download
        "E891": "\uf103", // person
        "E87A": "\uf104", // heart outline
        "E887": "\uf105", // sign out
        "E890": "\uf106", // add to album
        "E8CF": "\uf107", // share
        "E8DB": "\uf108"  // chevron
    })
    function lnr(code) { return linear[code] || "" }

    readonly property string play: "\uf109"
    readonly property string pause: "\uf10a"
    readonly property string skipNext: "\uf10b"
    readonly property string skipPrevious: "\uf10c"
    readonly property string repeatAll: "\uf10d"
    readonly property string repeatOne: "\uf10e"
    readonly property string shuffle: "\uf10f"
    readonly property string volume: "\uf110"
    readonly property string queue: "\uf111"
    readonly property string more: "\uf112"
    readonly property string close: "\uf113"
    readonly property string minimize: "\uf114"
    readonly property string maximize: "\uf115"
    readonly property string help: "\uf116"
    readonly property string back: "\uf117"
    readonly property string favorite: "\uf118"
    readonly property string check: "\uf119"
    readonly property string error: "\uf11a"
    readonly property string deleteIcon: "\uf11b"
    readonly property string folder: "\uf11c"
    readonly property string downloading: "\uf11d"
    readonly property string favoriteMarked: "\uf127"
    readonly property string favoriteUnmarked: "\uf128"
}
