// The settings file the benchmarks load: every key of every entry set, the
// names in an order that sorting has to change.
#pragma once

#include <string>

namespace bench {

inline std::string CatalogueText(long long entries) {
    // NumEntries has to match the number of sections written below: LoadSortedCatalogue stops with
    // an error when its list is not exactly that long. With no entries, only this section is
    // returned.
    std::string text = "[Options]\r\nCaption=Benchmark on $CURRENTDRIVE$\r\nSortList=1\r\n"
                       "LBSelBackColor=000000128\r\nNumEntries=" +
                       std::to_string(entries) + "\r\n";
    for (long long n = 1; n <= entries; ++n) {
        const std::string id = std::to_string(n);
        // Counts down while the sections count up: of three entries, Entry1 is "Package 3" and
        // Entry3 is "Package 1".
        const std::string reversed = std::to_string(entries + 1 - n);
        // QueryEveryKey builds the same "Entry" plus number from 1 up, so the two must change
        // together.
        text += "[Entry" + id + "]\r\n";
        text += "Name=Package " + reversed + "\r\n";
        text += "Description=The description of package number " + id + "\r\n";
        text += "Location=$CURRENTPATH$\\Packages\\P" + id + "\r\n";
        text += "Text1=Version 1." + id + "\r\n";
        text += "Text2=Shareware\r\n";
        // The one value written in quotes.
        text += "Text3=\"" + id + " KB\"\r\n";
        text += "InfoTxt=$CURRENTPATH$\\Packages\\P" + id + "\\README.TXT\r\n";
        text += "InstallApp=$CURRENTPATH$\\Packages\\P" + id + "\\SETUP.EXE /Q\r\n";
        text += "InstallTxt=$CURRENTPATH$\\Packages\\P" + id + "\\INSTALL.TXT\r\n";
        text += "InstallButText=Install " + id + "\r\n";
        text += "ClipboardText=SERIAL-" + id + "-XYZZY\r\n";
        text += "ClipboardNotifyText=The serial number of package " + id +
                " is on the clipboard: paste it when the installer asks for it.\r\n";
        // A key that is present but has no value.
        text += "Separator=\r\n";
        text += "LBLineFormat=$NAME$,60,L,$TEXT1$,40,R,\r\n";
    }
    return text;
}

}  // namespace bench
