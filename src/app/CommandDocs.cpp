#include "app/CommandDocs.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string_view>

#include "platform/core/Engine.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseScene.h"

#ifndef COSMO_VERSION
#define COSMO_VERSION "0"
#endif
#ifndef COSMO_INSTALL_DATADIR
#define COSMO_INSTALL_DATADIR "/usr/local/share/cosmodrome"
#endif

namespace {

// Appends the parts in turn (GCC 12 misreads chains of string + string).
void put(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) out.append(p);
}

// Text for a roff line: backslashes escaped, a leading control character
// neutralised. `literal` also turns '-' into the minus sign of options.
std::string roff(const std::string& text, bool literal = false) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (literal && c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// Flags bold, their value names italic: "render [--frames N]".
std::string roffSynopsis(const std::string& synopsis) {
  std::string out;
  size_t i = 0;
  while (i < synopsis.size()) {
    const size_t end = std::min(synopsis.find_first_of(" []|", i), synopsis.size());
    if (end == i) {
      out += synopsis[i++];
      continue;
    }
    const std::string word = synopsis.substr(i, end - i);
    if (word[0] == '-')
      put(out, {"\\fB", roff(word, true), "\\fR"});
    else if (word == "...")
      out += word;
    else if (std::all_of(word.begin(), word.end(), [](char c) { return !(c >= 'a' && c <= 'z'); }))
      put(out, {"\\fI", roff(word, true), "\\fR"});
    else
      put(out, {"\\fB", roff(word, true), "\\fR"});
    i = end;
  }
  return out;
}

struct FileDoc {
  std::string path, help;
};

std::vector<FileDoc> fileDocs() {
  return {
      {COSMO_INSTALL_DATADIR,
       "The program's data: the scenes (scenes/), the universe (universe/, with its sources in "
       "universe/SOURCES.md), the planet maps (textures/, made by the scripts there), screen layouts, "
       "texts and sounds. Found beside the program "
       "(../share/cosmodrome from its folder, so an installed tree can be moved), else in this "
       "folder of the prefix the program was built for; $COSMO_DATA_DIR overrides it."},
      {"$XDG_CONFIG_HOME/cosmodrome/preferences.json",
       "Stored options and the music switch (~/.config/cosmodrome when XDG_CONFIG_HOME is unset). "
       "A damaged file is named on the terminal, its readable values are kept, and a copy is left "
       "beside it as preferences.json.bad before it is first rewritten."},
      {"$XDG_DATA_HOME/cosmodrome/Screenshot_*.png",
       "Screenshots taken in the window (~/.local/share/cosmodrome when XDG_DATA_HOME is unset)."},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
       "The font of the Chinese interface texts on Debian (package fonts-noto-cjk): the face fontconfig "
       "matches for \"sans:lang=zh-cn\" (see fc-match(1)); $COSMO_FONT names another file."},
  };
}

const char* kDescription =
    "Cosmodrome shows the Solar System and about twenty nearby star systems at true scale. The planets "
    "and the Moon are placed by the IAU's series (ERFA) and every other body moves on its Kepler orbit, "
    "for a simulated date that runs forwards or backwards at up "
    "to 100 000 000 times real time, and the camera flies from just above a surface out to intergalactic "
    "space. Interface texts are Chinese.\n"
    "Without a command, or with window, the program opens its window on the main menu. The other "
    "commands run without a display: render draws the program's screens, a scene file or the view of one "
    "body offscreen and writes pictures; the rest print the sky and the program's calculations as numbers.";

const char* kControls[][2] = {
    {"Turn the view", "hold the left mouse button and drag (touch: drag with one finger)"},
    {"Zoom", "mouse wheel, or W (in) and S (out); each press changes the speed (touch: pinch)"},
    {"Circle the target", "A and D; each press changes the speed"},
    {"Choose a body", "click it; click it again to fly close"},
    {"Time speed", "drag along the slider at the top, from 1 to 100 000 000 times real time"},
    {"Main menu", "Escape"},
};

// "cosmodrome render [--frames N] ..."; the window is also what runs
// without a command.
std::string commandLine(const CommandDoc& c) {
  std::string out = "\\fBcosmodrome\\fR ";
  if (c.command == "window" && c.synopsis.rfind("window", 0) != 0) out += "[\\fBwindow\\fR] ";
  out += roffSynopsis(c.synopsis);
  return out;
}

void optionLines(std::string& out, const CommandDoc& c) {
  for (const CommandDoc::Option& o : c.options) {
    out += ".TP\n\\fB\\-\\-";
    out += roff(o.name, true);
    out += "\\fR";
    if (!o.valueName.empty()) put(out, {" \\fI", roff(o.valueName, true), "\\fR"});
    put(out, {"\n", roff(o.help), "\n"});
  }
}

std::string shellWord(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string flagList(const CommandDoc& c, ValueKind kind, bool withValue) {
  std::string out;
  for (const CommandDoc::Option& o : c.options) {
    if (withValue != !o.valueName.empty()) continue;
    if (withValue && valueKind(o.valueName) != kind) continue;
    if (!out.empty()) out += ' ';
    out += "--";
    out += o.name;
  }
  return out;
}

}  // namespace

ValueKind valueKind(const std::string& valueName) {
  if (valueName == "BODY") return ValueKind::Body;
  if (valueName == "DIR") return ValueKind::Folder;
  if (valueName.rfind("FILE", 0) == 0) return ValueKind::File;
  return ValueKind::None;
}

const std::vector<EnvironmentDoc>& environmentDocs() {
  static const std::vector<EnvironmentDoc> docs = {
      {"COSMO_DATA_DIR", "Folder of the program's data, instead of the one beside the program."},
      {"COSMO_ASSET_PATH",
       "Further folders (separated by colons) in which files named by the data, such as textures and "
       "sounds, are looked for after the data folder."},
      {"COSMO_FONT", "Font file for the interface texts, instead of the one fontconfig matches for \"sans:lang=zh-cn\" (face 2 of a .ttc collection, else face 0)."},
      {"COSMO_MSAA", "Number of samples for smoothing edges (0 switches it off)."},
      {"COSMO_BAKE",
       "0 computes planet surfaces and the sky's band for every pixel instead of baking them once, to "
       "compare the two."},
      {"LP_NUM_THREADS",
       "Threads of the software rasteriser (default: one more than the processors the program may run "
       "on, at most eight)."},
      {"COSMO_NO_AUDIO", "When set, the program plays no sound and opens no sound device."},
      {"XDG_CONFIG_HOME", "Base folder of the preferences (default ~/.config)."},
      {"XDG_DATA_HOME", "Base folder of the screenshots (default ~/.local/share)."},
      {"HOME", "Used for the two folders above when they are not set."},
      {"PATH", "Searched for the ffmpeg program that render --video runs."},
  };
  return docs;
}

std::string manPage(const std::vector<CommandDoc>& commands) {
  std::string out;
  out += ".\\\" Written by `cosmodrome --manpage` from the program's own command descriptions.\n";
  out += ".TH COSMODROME 1 \"\" \"cosmodrome " COSMO_VERSION "\" \"User Commands\"\n";
  out += ".SH NAME\ncosmodrome \\- real-time 3D astronomy and spaceflight simulator\n";
  out += ".SH SYNOPSIS\n";
  for (const CommandDoc& c : commands) put(out, {".br\n", commandLine(c), "\n"});
  out += ".br\n\\fBcosmodrome\\fR \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fB\\-\\-manpage\\fR | "
         "\\fB\\-\\-completion bash\\fR\n";
  out += ".SH DESCRIPTION\n";
  std::string d = kDescription;
  for (size_t start = 0; start < d.size();) {
    const size_t nl = std::min(d.find('\n', start), d.size());
    out += roff(d.substr(start, nl - start)) + "\n";
    if (nl < d.size()) out += ".PP\n";
    start = nl + 1;
  }
  out += ".SH COMMANDS\n";
  for (const CommandDoc& c : commands) {
    put(out, {".SS \"", roff(c.command, true), "\"\n"});
    put(out, {commandLine(c), "\n"});
    if (!c.about.empty()) put(out, {".PP\n", roff(c.about), "\n"});
    if (!c.options.empty()) out += ".PP\n";
    optionLines(out, c);
    out += ".TP\n\\fB\\-\\-help\\fR, \\fB\\-h\\fR\nprint the usage of this command\n";
  }
  out += ".SS \"help\"\n.B cosmodrome help\n[\\fICOMMAND\\fR]\n.PP\nthe list of commands, or the help of one\n";
  out += ".SS \"Options without a command\"\n";
  out += ".TP\n\\fB\\-\\-help\\fR\nlist the commands\n";
  out += ".TP\n\\fB\\-\\-version\\fR\nprint the version and the data folder in use\n";
  out += ".TP\n\\fB\\-\\-manpage\\fR\nprint this manual page\n";
  out += ".TP\n\\fB\\-\\-completion bash\\fR\nprint the bash completion script\n";
  out += ".SH CONTROLS\nIn the window:\n";
  for (auto& c : kControls) put(out, {".TP\n", roff(c[0]), "\n", roff(c[1]), "\n"});
  out += ".SH FILES\n";
  for (const FileDoc& f : fileDocs()) put(out, {".TP\n\\fI", roff(f.path, true), "\\fR\n", roff(f.help), "\n"});
  out += ".SH ENVIRONMENT\n";
  for (const EnvironmentDoc& e : environmentDocs())
    put(out, {".TP\n\\fB", roff(e.name), "\\fR\n", roff(e.help), "\n"});
  out += ".SH EXIT STATUS\n";
  out += ".TP\n0\nsuccess\n.TP\n1\nfailure: a data, scene or events file that cannot be read (or an events file past its "
         "limits), a picture or the answer on standard output that cannot be written, an \\-\\-out\\-dir folder "
         "that already holds frames, no display or GL context\n.TP\n2\nusage error: an unknown command, flag or body, a "
         "bad value; one line names the command and the flag, and a second points at the command's \\-\\-help\n";
  out += ".SH EXAMPLES\n";
  const char* examples[][2] = {
      {"cosmodrome render \\-\\-frames 120 \\-\\-out menu.png", "the main menu after two seconds"},
      {"cosmodrome render \\-\\-target Saturn \\-\\-distance 6e8 \\-\\-alt 20 \\-\\-out saturn.png", "Saturn from 600 000 km"},
      {"cosmodrome render \\-\\-target Earth \\-\\-frames 600 \\-\\-out\\-dir frames \\-\\-every 10",
       "60 numbered pictures frames/frame\\-000001.png ..."},
      {"cosmodrome bodies \\-\\-json", "every body with its derived values"},
  };
  for (auto& e : examples) put(out, {".TP\n.B ", std::string(e[0]), "\n", e[1], "\n"});
  out += ".SH SEE ALSO\n";
  // The documentation sits beside the data: PREFIX/share/doc/cosmodrome.
  const std::string docs = roff((std::filesystem::path(COSMO_INSTALL_DATADIR).parent_path() / "doc/cosmodrome").string());
  put(out, {docs, "/README.md and the descriptions of the program's files in ", docs,
            "/docs: scene\\-format.md (scene files), events\\-format.md (scripted input), json.md (the keys and units "
            "of \\-\\-json), widgets.md, rendering.md, manual.md (how this page is made).\n"});
  return out;
}

std::string bashCompletion(const std::vector<CommandDoc>& commands, std::string& error) {
  Engine::reset();
  std::vector<std::string> bodies;
  if (!loadUniverseScene(error)) return {};
  std::set<std::string> seen;
  forEachBody([&](SpaceObject* so) {
    const std::string& n = so->englishName();
    if (!n.empty() && seen.insert(n).second) bodies.push_back(n);
  });

  std::string out;
  out += "# bash completion for cosmodrome, written by `cosmodrome --completion bash`.\n";
  out += "_cosmodrome_bodies=(";
  for (const std::string& b : bodies) out += "\n  " + shellWord(b);
  out += "\n)\n\n";
  out += "_cosmodrome() {\n";
  out += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  out += "  local commands='";
  for (size_t i = 0; i < commands.size(); ++i) out += (i ? " " : "") + commands[i].command;
  out += "'\n";
  out += "  local cmd=window\n";
  out += "  if ((COMP_CWORD == 1)) && [[ $cur != -* ]]; then\n";
  out += "    COMPREPLY=($(compgen -W \"$commands help --help --version --manpage --completion\" -- \"$cur\"))\n";
  out += "    return\n  fi\n";
  // `cosmodrome help COMMAND`
  out += "  if ((COMP_CWORD == 2)) && [[ ${COMP_WORDS[1]} == help ]]; then\n";
  out += "    COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\")); return\n  fi\n";
  out += "  [[ ${COMP_WORDS[1]} != -* ]] && cmd=${COMP_WORDS[1]}\n";
  out += "  if [[ ${COMP_WORDS[1]} == --completion ]]; then COMPREPLY=($(compgen -W bash -- \"$cur\")); return; fi\n";
  out += "  local switches='' body='' file='' dir='' other=''\n";
  out += "  case $cmd in\n";
  for (const CommandDoc& c : commands) {
    put(out, {"    ", c.command, ")\n"});
    out += "      switches='" + flagList(c, ValueKind::None, false) + "'\n";
    out += "      body='" + flagList(c, ValueKind::Body, true) + "'\n";
    out += "      file='" + flagList(c, ValueKind::File, true) + "'\n";
    out += "      dir='" + flagList(c, ValueKind::Folder, true) + "'\n";
    out += "      other='" + flagList(c, ValueKind::None, true) + "'\n";
    // Values spelled as alternatives ("orbit|landing") complete to them.
    for (const CommandDoc::Option& o : c.options) {
      const std::string& v = o.valueName;
      if (v.find('|') == std::string::npos || v.find_first_of(" '\"$`\\") != std::string::npos) continue;
      std::string words = v;
      std::replace(words.begin(), words.end(), '|', ' ');
      put(out, {"      [[ $prev == --", o.name, " ]] && { COMPREPLY=($(compgen -W '", words,
                "' -- \"$cur\")); return; }\n"});
    }
    out += "      ;;\n";
  }
  out += "    *) return ;;\n  esac\n";
  out += R"(  if [[ " $body " == *" $prev "* ]]; then
    # Body names may hold spaces: match them on the unquoted word and let
    # readline quote the result.
    local word=${cur//\\/} b
    word=${word#[\"\']}
    COMPREPLY=()
    for b in "${_cosmodrome_bodies[@]}"; do
      [[ $b == "$word"* ]] && COMPREPLY+=("$b")
    done
    compopt -o filenames 2>/dev/null
    return
  fi
  local IFS=$'\n'
  if [[ " $file " == *" $prev "* ]]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
    return
  fi
  if [[ " $dir " == *" $prev "* ]]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    return
  fi
  [[ " $other " == *" $prev "* ]] && return
  IFS=$' \t\n'
  COMPREPLY=($(compgen -W "$switches $body $file $dir $other --help" -- "$cur"))
}
complete -F _cosmodrome cosmodrome
)";
  return out;
}
