// Written by tools/gen_levels together with content/levels.csv; do not edit by hand.
#include "gameplay/level_data.h"

namespace {

constexpr std::int32_t kRow0[] = {0, 0, 0, 0, 0, 0, 1, 0, 12, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow1[] = {0, 0, 0, 0, 0, 0, 12, 0, 12, 0, 0, 0, 1, 0, 0};
constexpr std::int32_t kRow2[] = {0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 1, 12, 1, 0};
constexpr std::int32_t kRow3[] = {0, 0, 0, 0, 0, 0, 13, 0, 13, 0, 0, 1, 1, 1, 0};
constexpr std::int32_t kRow4[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow5[] = {1, 0, 0, 0, 0, 14, 13, 0, 0, 14, 1, 1, 14, 0, 1};
constexpr std::int32_t kRow6[] = {0, 0, 0, 0, 0, 0, 0, 14, 14, 14, 1, 1, 1, 0, 0};
constexpr std::int32_t kRow7[] = {0, 0, 0, 15, 0, 13, 13, 15, 0, 13, 1, 0, 0, 0, 1};
constexpr std::int32_t kRow8[] = {0, 0, 0, 0, 0, 12, 12, 15, 12, 12, 0, 1, 12, 1, 0};
constexpr std::int32_t kRow9[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0};
constexpr std::int32_t kRow10[] = {0, 0, 12, 0, 0, 0, 15, 14, 13, 15, 1, 1, 1, 0, 0};
constexpr std::int32_t kRow11[] = {0, 0, 0, 0, 0, 15, 15, 12, 15, 15, 1, 0, 1, 0, 1};
constexpr std::int32_t kRow12[] = {0, 0, 0, 0, 0, 15, 15, 12, 15, 15, 3, 3, 0, 3, 3};
constexpr std::int32_t kRow13[] = {0, 0, 13, 0, 0, 15, 0, 14, 0, 15, 0, 2, 4, 2, 0};
constexpr std::int32_t kRow14[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0};
constexpr std::int32_t kRow15[] = {4, 0, 0, 0, 4, 15, 15, 14, 15, 15, 4, 2, 4, 2, 4};
constexpr std::int32_t kRow16[] = {0, 0, 0, 0, 0, 15, 15, 14, 15, 15, 14, 0, 0, 0, 14};
constexpr std::int32_t kRow17[] = {0, 0, 15, 0, 0, 15, 0, 0, 0, 15, 0, 4, 0, 4, 0};
constexpr std::int32_t kRow18[] = {0, 0, 0, 0, 0, 15, 0, 0, 0, 13, 2, 0, 14, 0, 3};
constexpr std::int32_t kRow19[] = {0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow20[] = {0, 0, 15, 0, 0, 0, 15, 0, 15, 0, 0, 0, 15, 0, 0};
constexpr std::int32_t kRow21[] = {0, 0, 12, 0, 0, 0, 0, 16, 14, 13, 2, 1, 2, 0, 1};
constexpr std::int32_t kRow22[] = {0, 0, 0, 0, 0, 15, 14, 15, 14, 15, 4, 0, 4, 0, 4};
constexpr std::int32_t kRow23[] = {0, 0, 13, 0, 0, 15, 16, 13, 16, 15, 0, 0, 2, 0, 0};
constexpr std::int32_t kRow24[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow25[] = {0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 5, 5, 5, 0};
constexpr std::int32_t kRow26[] = {0, 0, 0, 0, 13, 16, 15, 0, 16, 15, 0, 2, 3, 0, 4};
constexpr std::int32_t kRow27[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 16, 0, 15, 0};
constexpr std::int32_t kRow28[] = {0, 0, 0, 0, 2, 14, 0, 13, 3, 15, 0, 3, 1, 15, 2};
constexpr std::int32_t kRow29[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow30[] = {0, 0, 16, 0, 0, 14, 15, 0, 15, 14, 6, 1, 6, 1, 6};
constexpr std::int32_t kRow31[] = {0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 14, 1, 5, 1, 14};
constexpr std::int32_t kRow32[] = {14, 0, 0, 0, 14, 16, 17, 13, 17, 16, 4, 5, 5, 5, 4};
constexpr std::int32_t kRow33[] = {0, 0, 0, 0, 0, 13, 16, 14, 0, 16, 0, 5, 6, 0, 4};
constexpr std::int32_t kRow34[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow35[] = {0, 0, 0, 0, 0, 17, 17, 15, 17, 17, 2, 6, 6, 6, 2};
constexpr std::int32_t kRow36[] = {5, 0, 0, 0, 0, 16, 16, 15, 12, 5, 4, 5, 3, 0, 2};
constexpr std::int32_t kRow37[] = {0, 0, 0, 0, 0, 15, 0, 17, 0, 15, 0, 5, 0, 5, 0};
constexpr std::int32_t kRow38[] = {17, 0, 18, 0, 17, 0, 0, 0, 0, 0, 5, 0, 5, 0, 5};
constexpr std::int32_t kRow39[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow40[] = {0, 0, 0, 0, 0, 0, 0, 0, 14, 18, 2, 16, 0, 6, 6};
constexpr std::int32_t kRow41[] = {17, 0, 0, 0, 16, 0, 4, 17, 0, 15, 1, 5, 0, 6, 0};
constexpr std::int32_t kRow42[] = {0, 14, 14, 14, 0, 16, 16, 3, 16, 16, 2, 2, 6, 2, 2};
constexpr std::int32_t kRow43[] = {0, 0, 0, 0, 0, 14, 17, 15, 17, 14, 0, 6, 0, 6, 0};
constexpr std::int32_t kRow44[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow45[] = {0, 0, 0, 0, 17, 0, 14, 0, 16, 17, 5, 0, 4, 5, 4};
constexpr std::int32_t kRow46[] = {0, 0, 0, 0, 0, 18, 0, 18, 0, 18, 0, 2, 0, 2, 0};
constexpr std::int32_t kRow47[] = {0, 0, 0, 0, 0, 15, 0, 18, 0, 15, 0, 2, 2, 2, 0};
constexpr std::int32_t kRow48[] = {0, 0, 0, 0, 0, 18, 0, 0, 0, 15, 6, 3, 6, 0, 3};
constexpr std::int32_t kRow49[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow50[] = {0, 0, 0, 0, 0, 0, 17, 0, 4, 18, 0, 0, 5, 0, 2};
constexpr std::int32_t kRow51[] = {0, 0, 0, 0, 0, 12, 15, 17, 15, 12, 0, 0, 2, 0, 0};
constexpr std::int32_t kRow52[] = {0, 0, 0, 3, 0, 0, 0, 17, 12, 14, 0, 15, 0, 5, 5};
constexpr std::int32_t kRow53[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 6, 6, 0, 0, 3, 5};
constexpr std::int32_t kRow54[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow55[] = {0, 0, 0, 0, 0, 15, 0, 0, 0, 15, 3, 3, 0, 3, 3};
constexpr std::int32_t kRow56[] = {0, 0, 0, 0, 0, 6, 18, 18, 18, 6, 6, 4, 0, 4, 6};
constexpr std::int32_t kRow57[] = {0, 0, 0, 6, 0, 0, 0, 12, 18, 14, 18, 7, 0, 4, 2};
constexpr std::int32_t kRow58[] = {0, 0, 0, 0, 0, 0, 0, 18, 18, 18, 0, 0, 4, 6, 6};
constexpr std::int32_t kRow59[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow60[] = {0, 0, 0, 0, 0, 18, 0, 14, 0, 18, 0, 5, 2, 5, 0};
constexpr std::int32_t kRow61[] = {0, 0, 17, 0, 0, 15, 0, 17, 0, 15, 0, 2, 0, 2, 0};
constexpr std::int32_t kRow62[] = {12, 0, 15, 0, 0, 15, 12, 18, 0, 14, 7, 2, 0, 14, 0};
constexpr std::int32_t kRow63[] = {0, 0, 0, 0, 0, 17, 13, 18, 13, 17, 5, 2, 4, 2, 5};
constexpr std::int32_t kRow64[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow65[] = {18, 0, 0, 0, 18, 13, 14, 15, 14, 13, 3, 6, 0, 6, 3};
constexpr std::int32_t kRow66[] = {13, 0, 14, 0, 13, 6, 0, 15, 0, 6, 7, 5, 7, 5, 7};
constexpr std::int32_t kRow67[] = {0, 0, 0, 0, 0, 14, 0, 18, 0, 14, 0, 7, 6, 7, 0};
constexpr std::int32_t kRow68[] = {14, 0, 0, 0, 14, 16, 0, 0, 0, 16, 4, 2, 5, 2, 4};
constexpr std::int32_t kRow69[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow70[] = {0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 7, 2, 2, 2, 7};
constexpr std::int32_t kRow71[] = {0, 0, 0, 0, 0, 16, 0, 0, 0, 17, 7, 5, 0, 0, 5};
constexpr std::int32_t kRow72[] = {0, 0, 0, 0, 0, 16, 12, 0, 12, 16, 6, 7, 4, 7, 6};
constexpr std::int32_t kRow73[] = {0, 0, 6, 0, 0, 18, 17, 4, 17, 18, 7, 6, 4, 6, 7};
constexpr std::int32_t kRow74[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow75[] = {15, 0, 16, 0, 15, 0, 2, 16, 2, 0, 7, 5, 16, 5, 7};
constexpr std::int32_t kRow76[] = {0, 0, 0, 0, 0, 16, 18, 18, 18, 16, 6, 7, 1, 7, 6};
constexpr std::int32_t kRow77[] = {0, 0, 15, 0, 0, 0, 0, 14, 0, 0, 5, 4, 2, 4, 5};
constexpr std::int32_t kRow78[] = {0, 0, 0, 0, 0, 3, 0, 19, 0, 3, 7, 5, 3, 5, 7};
constexpr std::int32_t kRow79[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow80[] = {0, 0, 0, 0, 0, 16, 17, 19, 17, 16, 6, 7, 7, 7, 6};
constexpr std::int32_t kRow81[] = {0, 0, 0, 0, 0, 18, 18, 13, 18, 18, 5, 8, 8, 8, 5};
constexpr std::int32_t kRow82[] = {0, 0, 5, 0, 0, 18, 0, 17, 0, 18, 0, 4, 4, 4, 0};
constexpr std::int32_t kRow83[] = {0, 0, 0, 0, 0, 15, 19, 12, 19, 15, 5, 7, 0, 7, 5};
constexpr std::int32_t kRow84[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow85[] = {17, 0, 4, 0, 17, 17, 0, 0, 0, 17, 5, 7, 7, 7, 5};
constexpr std::int32_t kRow86[] = {0, 0, 0, 0, 0, 18, 18, 17, 18, 18, 6, 7, 7, 7, 6};
constexpr std::int32_t kRow87[] = {0, 0, 17, 0, 0, 0, 17, 13, 19, 17, 8, 7, 5, 5, 8};
constexpr std::int32_t kRow88[] = {16, 0, 0, 0, 0, 0, 19, 0, 19, 19, 5, 8, 3, 4, 4};
constexpr std::int32_t kRow89[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow90[] = {0, 0, 0, 0, 17, 16, 7, 0, 15, 19, 8, 0, 8, 7, 4};
constexpr std::int32_t kRow91[] = {0, 0, 6, 0, 0, 17, 0, 16, 0, 17, 0, 4, 4, 4, 0};
constexpr std::int32_t kRow92[] = {6, 0, 0, 0, 6, 16, 16, 19, 16, 16, 8, 7, 2, 7, 8};
constexpr std::int32_t kRow93[] = {0, 0, 14, 0, 0, 16, 0, 7, 0, 16, 8, 2, 7, 2, 8};
constexpr std::int32_t kRow94[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow95[] = {0, 0, 17, 0, 0, 18, 19, 7, 19, 18, 8, 8, 0, 8, 8};
constexpr std::int32_t kRow96[] = {0, 0, 0, 0, 0, 0, 12, 0, 12, 0, 8, 4, 4, 4, 8};
constexpr std::int32_t kRow97[] = {0, 0, 0, 0, 0, 19, 8, 18, 8, 19, 8, 6, 7, 6, 8};
constexpr std::int32_t kRow98[] = {0, 0, 18, 19, 0, 0, 0, 0, 18, 17, 6, 0, 5, 7, 8};
constexpr std::int32_t kRow99[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow100[] = {0, 0, 0, 0, 0, 1, 4, 17, 4, 1, 7, 5, 19, 5, 7};
constexpr std::int32_t kRow101[] = {0, 0, 0, 0, 0, 0, 19, 19, 19, 0, 4, 6, 7, 6, 4};
constexpr std::int32_t kRow102[] = {0, 0, 19, 0, 0, 19, 0, 19, 0, 19, 6, 8, 0, 8, 6};
constexpr std::int32_t kRow103[] = {0, 0, 0, 0, 0, 19, 0, 19, 0, 19, 8, 8, 19, 8, 8};
constexpr std::int32_t kRow104[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow105[] = {14, 0, 0, 0, 14, 16, 0, 18, 0, 16, 8, 8, 0, 8, 8};
constexpr std::int32_t kRow106[] = {0, 0, 18, 0, 0, 17, 15, 18, 0, 16, 8, 8, 5, 0, 8};
constexpr std::int32_t kRow107[] = {0, 0, 0, 0, 0, 19, 0, 19, 0, 19, 8, 19, 7, 19, 8};
constexpr std::int32_t kRow108[] = {18, 0, 0, 0, 0, 0, 17, 19, 0, 19, 18, 8, 8, 7, 8};
constexpr std::int32_t kRow109[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow110[] = {0, 0, 0, 0, 0, 19, 3, 18, 3, 19, 8, 8, 0, 8, 8};
constexpr std::int32_t kRow111[] = {0, 0, 0, 0, 0, 0, 19, 19, 19, 16, 8, 7, 8, 8, 8};
constexpr std::int32_t kRow112[] = {0, 0, 18, 0, 0, 18, 0, 0, 0, 19, 8, 7, 19, 6, 8};
constexpr std::int32_t kRow113[] = {0, 0, 14, 0, 0, 19, 0, 18, 0, 19, 8, 8, 8, 8, 8};
constexpr std::int32_t kRow114[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow115[] = {0, 0, 19, 0, 0, 19, 19, 19, 15, 13, 0, 13, 1, 8, 0};
constexpr std::int32_t kRow116[] = {0, 0, 0, 0, 0, 19, 0, 19, 19, 19, 8, 18, 8, 2, 8};
constexpr std::int32_t kRow117[] = {0, 0, 18, 0, 0, 19, 17, 15, 17, 16, 8, 7, 0, 0, 5};
constexpr std::int32_t kRow118[] = {0, 0, 0, 0, 19, 0, 19, 19, 19, 19, 18, 3, 0, 2, 4};
constexpr std::int32_t kRow119[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow120[] = {0, 0, 18, 0, 0, 19, 19, 19, 19, 19, 18, 8, 0, 8, 18};
constexpr std::int32_t kRow121[] = {19, 0, 0, 0, 14, 0, 19, 19, 19, 12, 8, 8, 0, 19, 8};
constexpr std::int32_t kRow122[] = {0, 0, 0, 0, 0, 17, 0, 15, 19, 19, 7, 8, 8, 7, 7};
constexpr std::int32_t kRow123[] = {19, 0, 0, 0, 19, 0, 19, 18, 19, 0, 8, 8, 5, 8, 8};
constexpr std::int32_t kRow124[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow125[] = {0, 0, 0, 18, 0, 16, 19, 13, 0, 17, 8, 8, 8, 7, 0};
constexpr std::int32_t kRow126[] = {0, 0, 0, 0, 0, 19, 18, 14, 18, 19, 0, 8, 19, 19, 6};
constexpr std::int32_t kRow127[] = {0, 0, 17, 0, 0, 19, 16, 7, 16, 19, 0, 8, 8, 8, 0};
constexpr std::int32_t kRow128[] = {16, 0, 0, 0, 16, 19, 18, 19, 18, 19, 0, 19, 6, 19, 0};
constexpr std::int32_t kRow129[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow130[] = {19, 0, 18, 0, 0, 0, 0, 19, 19, 18, 7, 2, 18, 0, 8};
constexpr std::int32_t kRow131[] = {19, 0, 0, 17, 0, 17, 0, 13, 19, 19, 0, 7, 19, 7, 8};
constexpr std::int32_t kRow132[] = {0, 0, 0, 0, 0, 18, 18, 19, 15, 18, 0, 8, 4, 8, 19};
constexpr std::int32_t kRow133[] = {19, 0, 0, 0, 19, 0, 14, 19, 14, 0, 7, 7, 0, 7, 7};
constexpr std::int32_t kRow134[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow135[] = {0, 0, 17, 0, 0, 19, 19, 0, 19, 19, 8, 8, 2, 8, 8};
constexpr std::int32_t kRow136[] = {0, 0, 0, 0, 0, 19, 19, 19, 19, 19, 8, 8, 7, 8, 8};
constexpr std::int32_t kRow137[] = {0, 0, 0, 19, 13, 19, 0, 18, 18, 17, 0, 5, 8, 8, 8};
constexpr std::int32_t kRow138[] = {0, 0, 17, 0, 0, 18, 19, 17, 0, 18, 7, 8, 8, 8, 8};
constexpr std::int32_t kRow139[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow140[] = {0, 0, 0, 0, 0, 18, 19, 0, 19, 18, 8, 8, 2, 8, 8};
constexpr std::int32_t kRow141[] = {0, 0, 0, 0, 0, 19, 19, 0, 19, 19, 8, 6, 19, 6, 8};
constexpr std::int32_t kRow142[] = {0, 0, 0, 0, 0, 19, 17, 18, 17, 19, 8, 8, 7, 8, 8};
constexpr std::int32_t kRow143[] = {0, 0, 15, 0, 0, 19, 19, 18, 15, 19, 2, 12, 8, 0, 18};
constexpr std::int32_t kRow144[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow145[] = {0, 0, 0, 0, 19, 19, 19, 19, 18, 19, 8, 8, 1, 7, 0};
constexpr std::int32_t kRow146[] = {0, 0, 14, 19, 0, 0, 19, 0, 18, 18, 7, 8, 0, 4, 8};
constexpr std::int32_t kRow147[] = {0, 0, 19, 0, 0, 19, 17, 19, 17, 19, 0, 8, 8, 8, 5};
constexpr std::int32_t kRow148[] = {0, 0, 0, 0, 0, 19, 17, 19, 17, 19, 8, 8, 8, 8, 8};
constexpr std::int32_t kRow149[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow150[] = {18, 0, 19, 0, 0, 19, 0, 19, 19, 17, 0, 6, 9, 0, 8};
constexpr std::int32_t kRow151[] = {0, 0, 19, 0, 0, 19, 19, 19, 19, 19, 0, 9, 5, 9, 0};
constexpr std::int32_t kRow152[] = {0, 0, 0, 18, 19, 14, 17, 19, 19, 17, 9, 8, 0, 0, 4};
constexpr std::int32_t kRow153[] = {0, 0, 19, 0, 19, 0, 0, 19, 19, 19, 6, 9, 9, 4, 0};
constexpr std::int32_t kRow154[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow155[] = {0, 0, 0, 0, 0, 19, 18, 19, 18, 19, 8, 6, 9, 6, 8};
constexpr std::int32_t kRow156[] = {19, 0, 0, 0, 8, 16, 0, 0, 19, 13, 9, 8, 8, 7, 9};
constexpr std::int32_t kRow157[] = {0, 0, 0, 0, 0, 16, 19, 18, 19, 16, 16, 19, 9, 19, 16};
constexpr std::int32_t kRow158[] = {19, 0, 0, 0, 19, 19, 19, 19, 19, 19, 0, 9, 0, 9, 0};
constexpr std::int32_t kRow159[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow160[] = {16, 0, 0, 9, 0, 17, 0, 12, 19, 16, 0, 8, 0, 9, 19};
constexpr std::int32_t kRow161[] = {0, 0, 0, 0, 0, 15, 14, 19, 14, 15, 9, 7, 18, 7, 9};
constexpr std::int32_t kRow162[] = {0, 0, 0, 0, 0, 16, 13, 14, 13, 16, 9, 7, 0, 7, 9};
constexpr std::int32_t kRow163[] = {0, 0, 19, 0, 0, 19, 18, 15, 18, 19, 6, 9, 0, 9, 6};
constexpr std::int32_t kRow164[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow165[] = {0, 0, 0, 0, 19, 19, 19, 19, 19, 0, 9, 15, 0, 9, 8};
constexpr std::int32_t kRow166[] = {0, 19, 0, 19, 0, 18, 16, 19, 16, 18, 0, 9, 17, 9, 0};
constexpr std::int32_t kRow167[] = {0, 19, 0, 19, 0, 19, 14, 19, 14, 19, 0, 7, 9, 7, 0};
constexpr std::int32_t kRow168[] = {17, 0, 19, 0, 0, 19, 0, 19, 19, 17, 9, 19, 0, 0, 18};
constexpr std::int32_t kRow169[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow170[] = {0, 0, 0, 0, 0, 19, 12, 19, 12, 19, 19, 5, 9, 5, 19};
constexpr std::int32_t kRow171[] = {0, 0, 19, 0, 0, 19, 19, 9, 19, 19, 0, 8, 9, 8, 0};
constexpr std::int32_t kRow172[] = {0, 17, 0, 17, 0, 0, 13, 17, 13, 0, 19, 8, 9, 8, 19};
constexpr std::int32_t kRow173[] = {12, 0, 19, 0, 12, 13, 19, 18, 19, 13, 0, 0, 9, 0, 0};
constexpr std::int32_t kRow174[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow175[] = {0, 0, 0, 0, 0, 19, 13, 13, 13, 19, 9, 19, 0, 19, 9};
constexpr std::int32_t kRow176[] = {13, 0, 0, 0, 13, 19, 19, 0, 19, 19, 17, 9, 0, 9, 17};
constexpr std::int32_t kRow177[] = {0, 0, 8, 0, 0, 19, 18, 19, 18, 19, 0, 9, 5, 9, 0};
constexpr std::int32_t kRow178[] = {0, 0, 0, 19, 19, 19, 0, 19, 19, 19, 9, 8, 0, 19, 9};
constexpr std::int32_t kRow179[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow180[] = {0, 0, 0, 0, 0, 19, 19, 15, 19, 19, 9, 19, 8, 0, 9};
constexpr std::int32_t kRow181[] = {19, 0, 18, 0, 19, 19, 19, 19, 19, 19, 0, 9, 0, 9, 0};
constexpr std::int32_t kRow182[] = {18, 0, 0, 0, 18, 19, 0, 12, 0, 19, 8, 9, 0, 9, 8};
constexpr std::int32_t kRow183[] = {0, 0, 0, 0, 0, 14, 19, 0, 19, 14, 9, 19, 7, 19, 9};
constexpr std::int32_t kRow184[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow185[] = {0, 13, 0, 13, 0, 19, 19, 19, 19, 19, 0, 9, 19, 9, 0};
constexpr std::int32_t kRow186[] = {0, 0, 15, 0, 0, 13, 19, 12, 19, 15, 0, 9, 19, 0, 9};
constexpr std::int32_t kRow187[] = {0, 0, 0, 0, 19, 19, 19, 19, 0, 19, 5, 8, 0, 19, 9};
constexpr std::int32_t kRow188[] = {0, 0, 13, 0, 0, 12, 19, 0, 19, 12, 8, 9, 6, 9, 8};
constexpr std::int32_t kRow189[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow190[] = {0, 0, 9, 0, 0, 19, 19, 18, 19, 19, 8, 19, 0, 19, 8};
constexpr std::int32_t kRow191[] = {0, 0, 19, 0, 0, 19, 18, 19, 18, 19, 0, 7, 9, 7, 0};
constexpr std::int32_t kRow192[] = {0, 0, 19, 0, 0, 14, 0, 19, 0, 14, 7, 9, 19, 9, 7};
constexpr std::int32_t kRow193[] = {0, 0, 0, 0, 0, 19, 19, 19, 19, 19, 9, 1, 0, 1, 9};
constexpr std::int32_t kRow194[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow195[] = {0, 0, 0, 0, 0, 18, 19, 16, 19, 0, 8, 9, 19, 9, 18};
constexpr std::int32_t kRow196[] = {12, 0, 17, 0, 12, 19, 19, 0, 19, 19, 0, 9, 0, 9, 0};
constexpr std::int32_t kRow197[] = {15, 0, 19, 0, 15, 19, 19, 19, 19, 19, 0, 9, 0, 9, 0};
constexpr std::int32_t kRow198[] = {0, 0, 0, 0, 0, 18, 19, 18, 19, 19, 0, 9, 16, 9, 3};
constexpr std::int32_t kRow199[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow200[] = {0, 0, 0, 0, 0, 3, 0, 20, 0, 3, 5, 4, 9, 4, 5};
constexpr std::int32_t kRow201[] = {0, 0, 0, 0, 0, 19, 15, 20, 15, 19, 5, 8, 9, 8, 5};
constexpr std::int32_t kRow202[] = {0, 18, 0, 18, 0, 19, 18, 20, 18, 19, 0, 7, 0, 7, 0};
constexpr std::int32_t kRow203[] = {0, 0, 0, 0, 0, 19, 20, 0, 20, 19, 8, 6, 14, 6, 8};
constexpr std::int32_t kRow204[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow205[] = {0, 0, 19, 8, 0, 19, 15, 20, 20, 0, 0, 7, 8, 0, 7};
constexpr std::int32_t kRow206[] = {0, 0, 0, 0, 0, 19, 0, 16, 20, 20, 8, 8, 8, 3, 6};
constexpr std::int32_t kRow207[] = {0, 0, 0, 0, 0, 20, 8, 16, 8, 20, 2, 8, 8, 8, 2};
constexpr std::int32_t kRow208[] = {0, 19, 0, 19, 0, 16, 0, 20, 0, 16, 6, 1, 0, 1, 6};
constexpr std::int32_t kRow209[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow210[] = {4, 0, 8, 17, 0, 0, 20, 0, 0, 4, 6, 9, 3, 8, 0};
constexpr std::int32_t kRow211[] = {0, 0, 19, 8, 8, 0, 12, 0, 0, 15, 9, 9, 8, 0, 5};
constexpr std::int32_t kRow212[] = {0, 0, 0, 0, 7, 6, 0, 20, 19, 0, 2, 3, 9, 7, 8};
constexpr std::int32_t kRow213[] = {0, 0, 8, 8, 20, 20, 0, 5, 0, 19, 0, 8, 0, 6, 8};
constexpr std::int32_t kRow214[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow215[] = {20, 0, 0, 0, 20, 0, 13, 0, 13, 0, 1, 7, 8, 7, 1};
constexpr std::int32_t kRow216[] = {8, 0, 0, 0, 8, 5, 0, 20, 0, 5, 1, 1, 9, 1, 1};
constexpr std::int32_t kRow217[] = {0, 0, 0, 0, 20, 8, 12, 0, 0, 13, 6, 3, 7, 6, 9};
constexpr std::int32_t kRow218[] = {0, 19, 0, 19, 0, 20, 19, 0, 19, 20, 8, 2, 0, 2, 8};
constexpr std::int32_t kRow219[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow220[] = {0, 0, 19, 8, 0, 0, 0, 20, 20, 0, 6, 8, 5, 8, 8};
constexpr std::int32_t kRow221[] = {0, 0, 0, 0, 9, 20, 0, 17, 13, 19, 15, 7, 0, 7, 8};
constexpr std::int32_t kRow222[] = {8, 0, 0, 0, 8, 0, 20, 18, 20, 0, 4, 8, 0, 8, 4};
constexpr std::int32_t kRow223[] = {19, 0, 0, 0, 19, 0, 18, 20, 18, 0, 1, 5, 3, 5, 1};
constexpr std::int32_t kRow224[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow225[] = {0, 0, 0, 0, 0, 19, 15, 0, 15, 19, 4, 9, 9, 9, 4};
constexpr std::int32_t kRow226[] = {0, 0, 20, 0, 0, 20, 0, 20, 0, 13, 8, 8, 6, 3, 7};
constexpr std::int32_t kRow227[] = {0, 0, 0, 0, 0, 3, 13, 20, 13, 3, 9, 8, 7, 8, 9};
constexpr std::int32_t kRow228[] = {0, 0, 9, 1, 0, 2, 0, 0, 0, 14, 9, 1, 8, 14, 9};
constexpr std::int32_t kRow229[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow230[] = {0, 0, 0, 0, 0, 20, 15, 20, 0, 5, 7, 8, 1, 9, 2};
constexpr std::int32_t kRow231[] = {8, 0, 0, 0, 8, 1, 0, 0, 0, 1, 7, 9, 9, 9, 7};
constexpr std::int32_t kRow232[] = {0, 0, 0, 0, 0, 20, 19, 0, 19, 20, 8, 6, 9, 6, 8};
constexpr std::int32_t kRow233[] = {0, 12, 1, 0, 0, 0, 0, 0, 14, 20, 3, 1, 8, 9, 9};
constexpr std::int32_t kRow234[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow235[] = {0, 0, 20, 0, 7, 13, 0, 0, 20, 0, 2, 3, 2, 9, 3};
constexpr std::int32_t kRow236[] = {12, 0, 0, 19, 0, 20, 0, 0, 0, 20, 5, 8, 8, 9, 8};
constexpr std::int32_t kRow237[] = {0, 0, 15, 0, 0, 0, 13, 9, 13, 0, 6, 9, 2, 9, 6};
constexpr std::int32_t kRow238[] = {0, 9, 8, 9, 0, 0, 0, 20, 0, 0, 5, 5, 8, 5, 5};
constexpr std::int32_t kRow239[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow240[] = {0, 14, 0, 14, 0, 20, 12, 20, 12, 20, 0, 4, 1, 4, 0};
constexpr std::int32_t kRow241[] = {0, 0, 0, 0, 0, 20, 1, 18, 0, 20, 2, 2, 9, 6, 6};
constexpr std::int32_t kRow242[] = {0, 9, 0, 9, 0, 16, 19, 0, 19, 16, 2, 7, 0, 7, 2};
constexpr std::int32_t kRow243[] = {0, 0, 15, 0, 0, 0, 20, 14, 20, 0, 2, 8, 8, 9, 2};
constexpr std::int32_t kRow244[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow245[] = {8, 0, 0, 0, 8, 20, 0, 20, 0, 20, 6, 4, 8, 4, 6};
constexpr std::int32_t kRow246[] = {0, 0, 0, 0, 0, 12, 20, 0, 20, 12, 4, 6, 9, 6, 4};
constexpr std::int32_t kRow247[] = {0, 0, 0, 0, 0, 20, 13, 20, 13, 20, 4, 8, 5, 8, 4};
constexpr std::int32_t kRow248[] = {0, 0, 3, 0, 0, 0, 20, 20, 0, 20, 1, 7, 5, 6, 6};
constexpr std::int32_t kRow249[] = {0};
constexpr std::int32_t kRow250[] = {20, 0, 0, 0, 20, 14, 0, 20, 0, 14, 3, 8, 6, 8, 3};
constexpr std::int32_t kRow251[] = {0, 0, 0, 0, 0, 16, 9, 20, 9, 16, 1, 1, 2, 1, 1};
constexpr std::int32_t kRow252[] = {0, 0, 0, 0, 0, 0, 20, 20, 20, 12, 2, 7, 2, 4, 4};
constexpr std::int32_t kRow253[] = {20, 0, 0, 0, 20, 14, 0, 0, 0, 14, 1, 7, 3, 7, 1};
constexpr std::int32_t kRow254[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow255[] = {0, 0, 20, 0, 0, 12, 19, 18, 19, 12, 9, 1, 0, 1, 9};
constexpr std::int32_t kRow256[] = {14, 0, 0, 0, 0, 20, 20, 5, 16, 0, 1, 3, 2, 8, 8};
constexpr std::int32_t kRow257[] = {0, 0, 0, 0, 0, 20, 18, 18, 18, 20, 7, 3, 7, 3, 7};
constexpr std::int32_t kRow258[] = {0, 0, 0, 0, 0, 3, 20, 20, 20, 0, 1, 8, 4, 1, 2};
constexpr std::int32_t kRow259[] = {0};
constexpr std::int32_t kRow260[] = {0, 0, 0, 0, 0, 12, 20, 20, 20, 12, 2, 4, 8, 4, 2};
constexpr std::int32_t kRow261[] = {2, 0, 0, 12, 0, 0, 20, 20, 20, 14, 8, 5, 7, 4, 0};
constexpr std::int32_t kRow262[] = {19, 0, 1, 0, 0, 0, 3, 13, 0, 20, 3, 20, 6, 9, 6};
constexpr std::int32_t kRow263[] = {0, 0, 0, 0, 0, 13, 19, 12, 19, 13, 2, 20, 9, 20, 2};
constexpr std::int32_t kRow264[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::int32_t kRow265[] = {0, 0, 0, 20, 0, 13, 2, 20, 17, 0, 9, 7, 6, 5, 3};
constexpr std::int32_t kRow266[] = {0, 0, 0, 9, 0, 20, 0, 4, 13, 0, 5, 8, 9, 8, 5};
constexpr std::int32_t kRow267[] = {19, 0, 20, 0, 19, 9, 17, 17, 17, 9, 0, 7, 0, 7, 0};
constexpr std::int32_t kRow268[] = {0, 0, 12, 20, 0, 12, 20, 20, 0, 0, 4, 4, 5, 8, 7};
constexpr std::int32_t kRow269[] = {0};
constexpr std::int32_t kRow270[] = {19, 0, 0, 20, 0, 0, 15, 20, 0, 16, 5, 6, 9, 1, 0};
constexpr std::int32_t kRow271[] = {13, 0, 7, 1, 0, 20, 20, 20, 0, 13, 0, 7, 8, 4, 0};
constexpr std::int32_t kRow272[] = {0, 0, 0, 0, 0, 19, 5, 20, 5, 19, 3, 9, 5, 9, 3};
constexpr std::int32_t kRow273[] = {20, 0, 13, 0, 20, 0, 0, 14, 0, 0, 2, 2, 2, 2, 2};
constexpr std::int32_t kRow274[] = {0};
constexpr std::int32_t kRow275[] = {0, 0, 0, 0, 0, 0, 20, 20, 20, 13, 7, 2, 6, 2, 6};
constexpr std::int32_t kRow276[] = {0, 0, 8, 0, 0, 20, 0, 12, 13, 20, 6, 1, 2, 9, 3};
constexpr std::int32_t kRow277[] = {0, 0, 20, 0, 0, 2, 20, 0, 20, 2, 14, 6, 6, 6, 14};
constexpr std::int32_t kRow278[] = {0, 16, 0, 16, 0, 20, 0, 17, 0, 20, 1, 2, 6, 2, 1};
constexpr std::int32_t kRow279[] = {0};
constexpr std::int32_t kRow280[] = {20, 0, 0, 20, 0, 0, 0, 17, 13, 19, 2, 7, 2, 4, 6};
constexpr std::int32_t kRow281[] = {0, 0, 0, 5, 0, 0, 9, 20, 13, 20, 6, 3, 4, 0, 6};
constexpr std::int32_t kRow282[] = {0, 0, 0, 0, 0, 16, 20, 20, 20, 16, 6, 8, 3, 8, 6};
constexpr std::int32_t kRow283[] = {0, 0, 7, 0, 0, 0, 0, 20, 17, 20, 8, 4, 1, 3, 9};
constexpr std::int32_t kRow284[] = {0};
constexpr std::int32_t kRow285[] = {0, 0, 19, 0, 0, 16, 20, 20, 20, 16, 0, 1, 8, 1, 0};
constexpr std::int32_t kRow286[] = {0, 0, 20, 0, 0, 0, 19, 20, 19, 0, 8, 8, 8, 8, 8};
constexpr std::int32_t kRow287[] = {19, 0, 0, 0, 19, 18, 20, 0, 20, 18, 3, 7, 0, 7, 3};
constexpr std::int32_t kRow288[] = {0, 13, 0, 13, 0, 20, 19, 20, 19, 20, 0, 4, 2, 4, 0};
constexpr std::int32_t kRow289[] = {0};
constexpr std::int32_t kRow290[] = {0, 0, 0, 0, 0, 20, 13, 20, 13, 20, 1, 6, 6, 6, 1};
constexpr std::int32_t kRow291[] = {0, 0, 4, 0, 0, 1, 20, 0, 20, 1, 19, 6, 9, 6, 19};
constexpr std::int32_t kRow292[] = {0, 0, 20, 0, 0, 20, 18, 0, 18, 20, 1, 7, 6, 7, 1};
constexpr std::int32_t kRow293[] = {0, 0, 16, 0, 12, 17, 0, 0, 13, 20, 8, 7, 4, 8, 9};
constexpr std::int32_t kRow294[] = {0};
constexpr std::int32_t kRow295[] = {0, 0, 0, 0, 0, 20, 17, 20, 17, 20, 1, 6, 2, 6, 1};
constexpr std::int32_t kRow296[] = {0, 0, 0, 0, 0, 9, 19, 20, 16, 20, 6, 1, 1, 4, 7};
constexpr std::int32_t kRow297[] = {0, 0, 20, 19, 0, 13, 0, 15, 20, 20, 5, 13, 2, 0, 3};
constexpr std::int32_t kRow298[] = {0, 0, 14, 13, 14, 0, 17, 0, 17, 0, 17, 19, 9, 0, 9, 19};
constexpr std::int32_t kRow299[] = {0};
constexpr std::int32_t kRow300[] = {0, 0, 0, 0, 0, 19, 14, 14, 14, 19, 9, 17, 17, 17, 9};

}  // namespace

constinit const std::array<std::span<const std::int32_t>, LevelData::kRowCount> LevelData::ListEnemyIdx = {{
    std::span<const std::int32_t>(kRow0),
    std::span<const std::int32_t>(kRow1),
    std::span<const std::int32_t>(kRow2),
    std::span<const std::int32_t>(kRow3),
    std::span<const std::int32_t>(kRow4),
    std::span<const std::int32_t>(kRow5),
    std::span<const std::int32_t>(kRow6),
    std::span<const std::int32_t>(kRow7),
    std::span<const std::int32_t>(kRow8),
    std::span<const std::int32_t>(kRow9),
    std::span<const std::int32_t>(kRow10),
    std::span<const std::int32_t>(kRow11),
    std::span<const std::int32_t>(kRow12),
    std::span<const std::int32_t>(kRow13),
    std::span<const std::int32_t>(kRow14),
    std::span<const std::int32_t>(kRow15),
    std::span<const std::int32_t>(kRow16),
    std::span<const std::int32_t>(kRow17),
    std::span<const std::int32_t>(kRow18),
    std::span<const std::int32_t>(kRow19),
    std::span<const std::int32_t>(kRow20),
    std::span<const std::int32_t>(kRow21),
    std::span<const std::int32_t>(kRow22),
    std::span<const std::int32_t>(kRow23),
    std::span<const std::int32_t>(kRow24),
    std::span<const std::int32_t>(kRow25),
    std::span<const std::int32_t>(kRow26),
    std::span<const std::int32_t>(kRow27),
    std::span<const std::int32_t>(kRow28),
    std::span<const std::int32_t>(kRow29),
    std::span<const std::int32_t>(kRow30),
    std::span<const std::int32_t>(kRow31),
    std::span<const std::int32_t>(kRow32),
    std::span<const std::int32_t>(kRow33),
    std::span<const std::int32_t>(kRow34),
    std::span<const std::int32_t>(kRow35),
    std::span<const std::int32_t>(kRow36),
    std::span<const std::int32_t>(kRow37),
    std::span<const std::int32_t>(kRow38),
    std::span<const std::int32_t>(kRow39),
    std::span<const std::int32_t>(kRow40),
    std::span<const std::int32_t>(kRow41),
    std::span<const std::int32_t>(kRow42),
    std::span<const std::int32_t>(kRow43),
    std::span<const std::int32_t>(kRow44),
    std::span<const std::int32_t>(kRow45),
    std::span<const std::int32_t>(kRow46),
    std::span<const std::int32_t>(kRow47),
    std::span<const std::int32_t>(kRow48),
    std::span<const std::int32_t>(kRow49),
    std::span<const std::int32_t>(kRow50),
    std::span<const std::int32_t>(kRow51),
    std::span<const std::int32_t>(kRow52),
    std::span<const std::int32_t>(kRow53),
    std::span<const std::int32_t>(kRow54),
    std::span<const std::int32_t>(kRow55),
    std::span<const std::int32_t>(kRow56),
    std::span<const std::int32_t>(kRow57),
    std::span<const std::int32_t>(kRow58),
    std::span<const std::int32_t>(kRow59),
    std::span<const std::int32_t>(kRow60),
    std::span<const std::int32_t>(kRow61),
    std::span<const std::int32_t>(kRow62),
    std::span<const std::int32_t>(kRow63),
    std::span<const std::int32_t>(kRow64),
    std::span<const std::int32_t>(kRow65),
    std::span<const std::int32_t>(kRow66),
    std::span<const std::int32_t>(kRow67),
    std::span<const std::int32_t>(kRow68),
    std::span<const std::int32_t>(kRow69),
    std::span<const std::int32_t>(kRow70),
    std::span<const std::int32_t>(kRow71),
    std::span<const std::int32_t>(kRow72),
    std::span<const std::int32_t>(kRow73),
    std::span<const std::int32_t>(kRow74),
    std::span<const std::int32_t>(kRow75),
    std::span<const std::int32_t>(kRow76),
    std::span<const std::int32_t>(kRow77),
    std::span<const std::int32_t>(kRow78),
    std::span<const std::int32_t>(kRow79),
    std::span<const std::int32_t>(kRow80),
    std::span<const std::int32_t>(kRow81),
    std::span<const std::int32_t>(kRow82),
    std::span<const std::int32_t>(kRow83),
    std::span<const std::int32_t>(kRow84),
    std::span<const std::int32_t>(kRow85),
    std::span<const std::int32_t>(kRow86),
    std::span<const std::int32_t>(kRow87),
    std::span<const std::int32_t>(kRow88),
    std::span<const std::int32_t>(kRow89),
    std::span<const std::int32_t>(kRow90),
    std::span<const std::int32_t>(kRow91),
    std::span<const std::int32_t>(kRow92),
    std::span<const std::int32_t>(kRow93),
    std::span<const std::int32_t>(kRow94),
    std::span<const std::int32_t>(kRow95),
    std::span<const std::int32_t>(kRow96),
    std::span<const std::int32_t>(kRow97),
    std::span<const std::int32_t>(kRow98),
    std::span<const std::int32_t>(kRow99),
    std::span<const std::int32_t>(kRow100),
    std::span<const std::int32_t>(kRow101),
    std::span<const std::int32_t>(kRow102),
    std::span<const std::int32_t>(kRow103),
    std::span<const std::int32_t>(kRow104),
    std::span<const std::int32_t>(kRow105),
    std::span<const std::int32_t>(kRow106),
    std::span<const std::int32_t>(kRow107),
    std::span<const std::int32_t>(kRow108),
    std::span<const std::int32_t>(kRow109),
    std::span<const std::int32_t>(kRow110),
    std::span<const std::int32_t>(kRow111),
    std::span<const std::int32_t>(kRow112),
    std::span<const std::int32_t>(kRow113),
    std::span<const std::int32_t>(kRow114),
    std::span<const std::int32_t>(kRow115),
    std::span<const std::int32_t>(kRow116),
    std::span<const std::int32_t>(kRow117),
    std::span<const std::int32_t>(kRow118),
    std::span<const std::int32_t>(kRow119),
    std::span<const std::int32_t>(kRow120),
    std::span<const std::int32_t>(kRow121),
    std::span<const std::int32_t>(kRow122),
    std::span<const std::int32_t>(kRow123),
    std::span<const std::int32_t>(kRow124),
    std::span<const std::int32_t>(kRow125),
    std::span<const std::int32_t>(kRow126),
    std::span<const std::int32_t>(kRow127),
    std::span<const std::int32_t>(kRow128),
    std::span<const std::int32_t>(kRow129),
    std::span<const std::int32_t>(kRow130),
    std::span<const std::int32_t>(kRow131),
    std::span<const std::int32_t>(kRow132),
    std::span<const std::int32_t>(kRow133),
    std::span<const std::int32_t>(kRow134),
    std::span<const std::int32_t>(kRow135),
    std::span<const std::int32_t>(kRow136),
    std::span<const std::int32_t>(kRow137),
    std::span<const std::int32_t>(kRow138),
    std::span<const std::int32_t>(kRow139),
    std::span<const std::int32_t>(kRow140),
    std::span<const std::int32_t>(kRow141),
    std::span<const std::int32_t>(kRow142),
    std::span<const std::int32_t>(kRow143),
    std::span<const std::int32_t>(kRow144),
    std::span<const std::int32_t>(kRow145),
    std::span<const std::int32_t>(kRow146),
    std::span<const std::int32_t>(kRow147),
    std::span<const std::int32_t>(kRow148),
    std::span<const std::int32_t>(kRow149),
    std::span<const std::int32_t>(kRow150),
    std::span<const std::int32_t>(kRow151),
    std::span<const std::int32_t>(kRow152),
    std::span<const std::int32_t>(kRow153),
    std::span<const std::int32_t>(kRow154),
    std::span<const std::int32_t>(kRow155),
    std::span<const std::int32_t>(kRow156),
    std::span<const std::int32_t>(kRow157),
    std::span<const std::int32_t>(kRow158),
    std::span<const std::int32_t>(kRow159),
    std::span<const std::int32_t>(kRow160),
    std::span<const std::int32_t>(kRow161),
    std::span<const std::int32_t>(kRow162),
    std::span<const std::int32_t>(kRow163),
    std::span<const std::int32_t>(kRow164),
    std::span<const std::int32_t>(kRow165),
    std::span<const std::int32_t>(kRow166),
    std::span<const std::int32_t>(kRow167),
    std::span<const std::int32_t>(kRow168),
    std::span<const std::int32_t>(kRow169),
    std::span<const std::int32_t>(kRow170),
    std::span<const std::int32_t>(kRow171),
    std::span<const std::int32_t>(kRow172),
    std::span<const std::int32_t>(kRow173),
    std::span<const std::int32_t>(kRow174),
    std::span<const std::int32_t>(kRow175),
    std::span<const std::int32_t>(kRow176),
    std::span<const std::int32_t>(kRow177),
    std::span<const std::int32_t>(kRow178),
    std::span<const std::int32_t>(kRow179),
    std::span<const std::int32_t>(kRow180),
    std::span<const std::int32_t>(kRow181),
    std::span<const std::int32_t>(kRow182),
    std::span<const std::int32_t>(kRow183),
    std::span<const std::int32_t>(kRow184),
    std::span<const std::int32_t>(kRow185),
    std::span<const std::int32_t>(kRow186),
    std::span<const std::int32_t>(kRow187),
    std::span<const std::int32_t>(kRow188),
    std::span<const std::int32_t>(kRow189),
    std::span<const std::int32_t>(kRow190),
    std::span<const std::int32_t>(kRow191),
    std::span<const std::int32_t>(kRow192),
    std::span<const std::int32_t>(kRow193),
    std::span<const std::int32_t>(kRow194),
    std::span<const std::int32_t>(kRow195),
    std::span<const std::int32_t>(kRow196),
    std::span<const std::int32_t>(kRow197),
    std::span<const std::int32_t>(kRow198),
    std::span<const std::int32_t>(kRow199),
    std::span<const std::int32_t>(kRow200),
    std::span<const std::int32_t>(kRow201),
    std::span<const std::int32_t>(kRow202),
    std::span<const std::int32_t>(kRow203),
    std::span<const std::int32_t>(kRow204),
    std::span<const std::int32_t>(kRow205),
    std::span<const std::int32_t>(kRow206),
    std::span<const std::int32_t>(kRow207),
    std::span<const std::int32_t>(kRow208),
    std::span<const std::int32_t>(kRow209),
    std::span<const std::int32_t>(kRow210),
    std::span<const std::int32_t>(kRow211),
    std::span<const std::int32_t>(kRow212),
    std::span<const std::int32_t>(kRow213),
    std::span<const std::int32_t>(kRow214),
    std::span<const std::int32_t>(kRow215),
    std::span<const std::int32_t>(kRow216),
    std::span<const std::int32_t>(kRow217),
    std::span<const std::int32_t>(kRow218),
    std::span<const std::int32_t>(kRow219),
    std::span<const std::int32_t>(kRow220),
    std::span<const std::int32_t>(kRow221),
    std::span<const std::int32_t>(kRow222),
    std::span<const std::int32_t>(kRow223),
    std::span<const std::int32_t>(kRow224),
    std::span<const std::int32_t>(kRow225),
    std::span<const std::int32_t>(kRow226),
    std::span<const std::int32_t>(kRow227),
    std::span<const std::int32_t>(kRow228),
    std::span<const std::int32_t>(kRow229),
    std::span<const std::int32_t>(kRow230),
    std::span<const std::int32_t>(kRow231),
    std::span<const std::int32_t>(kRow232),
    std::span<const std::int32_t>(kRow233),
    std::span<const std::int32_t>(kRow234),
    std::span<const std::int32_t>(kRow235),
    std::span<const std::int32_t>(kRow236),
    std::span<const std::int32_t>(kRow237),
    std::span<const std::int32_t>(kRow238),
    std::span<const std::int32_t>(kRow239),
    std::span<const std::int32_t>(kRow240),
    std::span<const std::int32_t>(kRow241),
    std::span<const std::int32_t>(kRow242),
    std::span<const std::int32_t>(kRow243),
    std::span<const std::int32_t>(kRow244),
    std::span<const std::int32_t>(kRow245),
    std::span<const std::int32_t>(kRow246),
    std::span<const std::int32_t>(kRow247),
    std::span<const std::int32_t>(kRow248),
    std::span<const std::int32_t>(kRow249),
    std::span<const std::int32_t>(kRow250),
    std::span<const std::int32_t>(kRow251),
    std::span<const std::int32_t>(kRow252),
    std::span<const std::int32_t>(kRow253),
    std::span<const std::int32_t>(kRow254),
    std::span<const std::int32_t>(kRow255),
    std::span<const std::int32_t>(kRow256),
    std::span<const std::int32_t>(kRow257),
    std::span<const std::int32_t>(kRow258),
    std::span<const std::int32_t>(kRow259),
    std::span<const std::int32_t>(kRow260),
    std::span<const std::int32_t>(kRow261),
    std::span<const std::int32_t>(kRow262),
    std::span<const std::int32_t>(kRow263),
    std::span<const std::int32_t>(kRow264),
    std::span<const std::int32_t>(kRow265),
    std::span<const std::int32_t>(kRow266),
    std::span<const std::int32_t>(kRow267),
    std::span<const std::int32_t>(kRow268),
    std::span<const std::int32_t>(kRow269),
    std::span<const std::int32_t>(kRow270),
    std::span<const std::int32_t>(kRow271),
    std::span<const std::int32_t>(kRow272),
    std::span<const std::int32_t>(kRow273),
    std::span<const std::int32_t>(kRow274),
    std::span<const std::int32_t>(kRow275),
    std::span<const std::int32_t>(kRow276),
    std::span<const std::int32_t>(kRow277),
    std::span<const std::int32_t>(kRow278),
    std::span<const std::int32_t>(kRow279),
    std::span<const std::int32_t>(kRow280),
    std::span<const std::int32_t>(kRow281),
    std::span<const std::int32_t>(kRow282),
    std::span<const std::int32_t>(kRow283),
    std::span<const std::int32_t>(kRow284),
    std::span<const std::int32_t>(kRow285),
    std::span<const std::int32_t>(kRow286),
    std::span<const std::int32_t>(kRow287),
    std::span<const std::int32_t>(kRow288),
    std::span<const std::int32_t>(kRow289),
    std::span<const std::int32_t>(kRow290),
    std::span<const std::int32_t>(kRow291),
    std::span<const std::int32_t>(kRow292),
    std::span<const std::int32_t>(kRow293),
    std::span<const std::int32_t>(kRow294),
    std::span<const std::int32_t>(kRow295),
    std::span<const std::int32_t>(kRow296),
    std::span<const std::int32_t>(kRow297),
    std::span<const std::int32_t>(kRow298),
    std::span<const std::int32_t>(kRow299),
    std::span<const std::int32_t>(kRow300),
}};
