/*
 * Creates the output folder, lets each generator add its work to one shared job list, and then
 * runs that list on several threads. The run's error messages go back to the caller; if the folder
 * cannot be created, that single message is returned and nothing is queued.
 */
#include "tools/assetgen/Generator.h"

#include "tools/assetgen/BoardMarks.h"
#include "tools/assetgen/CardBacks.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/CrossPromoIcons.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Jobs.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Tables.h"
#include "tools/assetgen/WinAnimations.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace assetgen {

std::vector<std::string> GenerateAll(const GeneratorOptions& options)
{
    std::error_code ec;
    std::filesystem::create_directories(options.outputRoot, ec);
    if (ec)
        return {"cannot create " + options.outputRoot + ": " + ec.message()};
    Jobs jobs;
    // the largest images first, so that the threads finish together
    QueueTables(jobs, options.outputRoot);
    QueueCardFaces(jobs, options.outputRoot);
    QueueCardBacks(jobs, options.outputRoot);
    QueueIcons(jobs, options.outputRoot);
    QueueBoardMarks(jobs, options.outputRoot);
    QueueCrossPromoIcons(jobs, options.outputRoot);
    QueueSounds(jobs, options.outputRoot);
    QueueWinAnimations(jobs, options.outputRoot);
    unsigned threads = options.threads;
    // The library may report 0 when the core count is unknown, and the clamp makes that 1; 16
    // becomes 8. A count set in the options is passed on unclamped.
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return jobs.Run(threads);
}

} // namespace assetgen
