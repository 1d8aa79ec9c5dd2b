// `cosmodrome format --speed 30000000`: prints the display text of one or more
// values, one line each, so that the panel texts can be checked from a shell.
#include <cfloat>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/Args.h"
#include "app/Cli.h"
#include "universe/DateTime.h"
#include "universe/Format.h"
#include "universe/Utils.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

int runFormat(const std::vector<std::string>& argv) {
  Args args("format",
            "format [--speed M/S] [--mass KG] [--large-mass KG [--font-size PX]] [--distance M] [--days D] "
            "[--isp S] [--duration S] [--date ISO] [--locale NAME]");
  args.about("Prints each given value the way the panels show it, one line each.");
  args.option("speed", "M/S", "a speed")
      .option("mass", "KG", "a spacecraft mass")
      .option("large-mass", "KG", "a body mass, in Sun / Jupiter / Earth / Moon units")
      .option("font-size", "PX", "font size for the unit tag of --large-mass (default 16)")
      .option("distance", "M", "a distance")
      .option("days", "D", "a number of days")
      .option("isp", "S", "a specific impulse")
      .option("duration", "S", "a duration in whole seconds")
      .option("date", "ISO", "a date, shown in the local time zone")
      .option("locale", "NAME", "display locale (default: the environment's, e.g. C or de_DE.UTF-8)");
  args.parse(argv);
  if (args.has("locale") && !cosmo::setDisplayLocale(args.get("locale"))) {
    throw UsageError("format: --locale: the system has no locale \"" + args.get("locale") + "\"", args.help());
  }
  // Each value is limited to what its text can show: beyond these a panel
  // would print hundreds of digits, or "inf".
  std::vector<std::string> lines;
  // The unit tag's size is checked whether or not there is a mass to tag:
  // a flag that does nothing must not pass in silence.
  const int fontSize = args.getInt("font-size", 16, 1, 1000);
  if (args.has("font-size") && !args.has("large-mass"))
    throw UsageError("format: --font-size: sizes the unit of --large-mass, which is not given", args.help());
  if (args.has("speed")) lines.push_back(Utils::speedToString(args.getDouble("speed", 0, -1e20, 1e20)));
  if (args.has("mass")) lines.push_back(Utils::massToString(args.getDouble("mass", 0, 0, kMax)));
  if (args.has("large-mass")) {
    // Body masses are held in single precision, so a mass typed as a body
    // has it (5.9736e24 is then the Earth's reference mass exactly).
    const float bodyMass = static_cast<float>(args.getDouble("large-mass", 0, 0, FLT_MAX));
    lines.push_back(Utils::largeMassToString(bodyMass, fontSize));
  }
  if (args.has("distance")) lines.push_back(Utils::distanceToString(args.getDouble("distance", 0, 0, 1e30)));
  if (args.has("days")) lines.push_back(Utils::daysToString(args.getDouble("days", 0, 0, 1e15)));
  if (args.has("isp")) lines.push_back(Utils::specificImpulseToString(args.getDouble("isp", 0, 0, kMax)));
  if (args.has("duration")) lines.push_back(Utils::timeToString(args.getInt64("duration")));
  if (args.has("date")) {
    const auto parsed = DateTime::parseIso(args.get("date"));
    if (!parsed) throw UsageError("format: --date: " + parsed.error, args.help());
    lines.push_back(Utils::dateToString(*parsed.value));
  }
  if (lines.empty()) throw UsageError("format: give at least one value to format", args.help());
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}

const SubcommandRegistration kFormat("format",
                                     "format [--speed M/S] [--mass KG] [--large-mass KG] [--distance M] "
                                     "[--days D] [--isp S] [--duration S] [--date ISO] [--locale NAME]",
                                     runFormat);

}  // namespace
