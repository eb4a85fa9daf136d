/*
 * Supplies the demo marketplace's deals in two ways: a fixed table turned into deals row by row,
 * and a loop that makes up as many sales as the caller asks for. Both fill a fresh vector on each
 * call and share no changing state. Titles and nicks are UTF-8 literals in the source and pass
 * through gbk() on their way into a deal, while the numbers are copied as they are.
 */
#include "seed_deals.h"

#include "platform/encoding.h"

namespace {

// Plain pointers to literals, so the whole table can be constexpr; the deal's own strings are
// built only when a row is copied out.
struct SeedRow {
    const char* dealId;
    const char* title; // UTF-8 here, GBK in the deal
    RatingRole role;
    const char* counterpartUin;
    const char* counterpartNick;
    const char* itemId;
};

// Counterpart numbers never begin with "17": the chat link's right marker
// ":17" would then end the number at once.
constexpr SeedRow kSeed[] = {
    {"2011031500012345", "全新纯棉短袖T恤男款", RatingRole::Seller, "23456", "小鱼儿", "50101"},
    {"2011031500012346", "手工编织羊毛围巾", RatingRole::Seller, "31415", "阿杰", "50102"},
    {"88001234-20110316-0000004321", "正品紫砂茶壶西施壶", RatingRole::Seller, "52013", "木子李", "50103"},
    {"2011031600012350", "儿童益智木质拼图", RatingRole::Seller, "8086", "老王", "50104"},
    {"2011031700012351", "复古帆布双肩背包", RatingRole::Seller, "96321", "晴天", "50105"},
    {"2011031700012352", "有机绿茶明前龙井250克", RatingRole::Seller, "40404", "茶香", "50106"},
    {"88001234-20110318-0000004388", "不锈钢保温饭盒", RatingRole::Seller, "61234", "小米粒", "50107"},
    {"2011031800012360", "大码加厚珊瑚绒睡衣", RatingRole::Seller, "27182", "棉花糖", "50108"},
    {"2011031900012361", "无线光电鼠标静音款", RatingRole::Seller, "33333", "码农甲", "50109"},
    {"2011032000012362", "古典文学精装礼盒", RatingRole::Seller, "45678", "书虫", "50110"},
    {"88001234-20110321-0000004400", "进口牛皮钱包短款", RatingRole::Seller, "9527", "华安", "50111"},
    {"2011032100012370", "家用迷你电煮锅", RatingRole::Seller, "80808", "大厨", "50112"},
    {"2011030800023401", "蓝牙耳机运动款", RatingRole::Buyer, "66688", "数码小铺", "60201"},
    {"77005678-20110309-0000001200", "手机保护壳磨砂", RatingRole::Buyer, "12321", "壳壳屋", "60202"},
    {"2011031000023405", "多肉植物组合盆栽", RatingRole::Buyer, "54321", "绿意园艺", "60203"},
    {"77005678-20110311-0000001288", "云南普洱熟茶饼", RatingRole::Buyer, "39999", "滇茶坊", "60204"},
    {"2011031200023410", "纯银锁骨项链", RatingRole::Buyer, "24680", "银饰工坊", "60205"},
};

} // namespace

std::vector<DemoDeal> demoSeedDeals()
{
    std::vector<DemoDeal> deals;
    // Table order is kept, so the sales come before the purchases.
    for (const SeedRow& row : kSeed)
        deals.push_back({row.dealId, gbk(row.title), row.role, row.counterpartUin, gbk(row.counterpartNick), row.itemId});
    return deals;
}

std::vector<DemoDeal> demoSoldDeals(int count)
{
    std::vector<DemoDeal> deals;
    // A count of zero or less gives an empty list.
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        // The number is padded with zeros to eight digits behind the date: 42 gives deal
        // 2012010100000042, counterpart 30042 and item 70042. The count has to stay within eight
        // digits, as the padding length is an unsigned subtraction.
        deals.push_back({"20120101" + std::string(8 - n.size(), '0') + n, gbk("演示商品") + n, RatingRole::Seller,
                         std::to_string(30000 + i), gbk("买家") + n, std::to_string(70000 + i)});
    }
    return deals;
}
