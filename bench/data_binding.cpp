// The reader's hardened paths over hostile-sized input: data-binding XPath over a large data
// part (a path with conditions, a sum over every match, a concat of many paths), repeating
// sections copying their content once per data item, and basedOn chains and cycles of
// thousands of styles. Each benchmark parses a whole package, so its time includes the rest
// of the reader; the counters give the work per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace {

using tessaro::test::DocxBuilder;

std::unique_ptr<tessaro::model::Document> parse(const std::string& bytes) {
    tessaro::MemorySource source(bytes.data(), bytes.size());
    return tessaro::docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
}

// A package whose body is `body` and whose one custom XML part is `data`.
std::string withData(const std::string& body, const std::string& data) {
    DocxBuilder b = DocxBuilder::withBody(body);
    b.part("customXml/item1.xml", data);
    b.rel("rIdXml1", tessaro::test::relType("customXml"), "../customXml/item1.xml");
    return b.bytes();
}

// A paragraph control bound to `xpath`.
std::string bound(const std::string& xpath) {
    return "<w:p><w:sdt><w:sdtPr><w:dataBinding w:xpath=\"" + xpath +
           "\"/></w:sdtPr><w:sdtContent><w:r><w:t>stale</w:t></w:r></w:sdtContent></w:sdt></w:p>";
}

// `items` data items of `attrs` attributes each, with a value and a price.
std::string dataPart(int items, int attrs) {
    std::string data = "<r>";
    for (int i = 0; i < items; ++i) {
        data += "<item";
        for (int a = 0; a < attrs; ++a)
            data += " k" + std::to_string(a) + "=\"v" + std::to_string((i + a) % 7) + "\"";
        data += " id=\"i" + std::to_string(i) + "\"><name>n" + std::to_string(i) +
                "</name><price>" + std::to_string(i % 100) + ".5</price></item>";
    }
    return data + "</r>";
}

// One query of the given kind over a part of range(0) items of 20 attributes: 0 a path with a
// hundred conditions, 1 a sum over every item, 2 a concat of a hundred paths.
void BM_XPathOverLargeData(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    std::string xpath;
    if (state.range(1) == 0) {
        xpath = "/r/item[@id='i" + std::to_string(items - 1) + "'";
        for (int c = 0; c < 100; ++c) xpath += " and not(@k" + std::to_string(c % 20) + "='x')";
        xpath += "]/name";
    } else if (state.range(1) == 1) {
        xpath = "sum(/r/item/price)";
    } else {
        xpath = "concat(";
        for (int c = 0; c < 100; ++c) xpath += std::string(c ? "," : "") + "/r/item[@id='i" +
                                               std::to_string(c * items / 100) + "']/name";
        xpath += ")";
    }
    const std::string bytes = withData(bound(xpath), dataPart(items, 20));
    for (auto _ : state) {
        auto doc = parse(bytes);
        benchmark::DoNotOptimize(doc->Body.size());
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_XPathOverLargeData)
    ->ArgNames({"items", "kind"})
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// A repeating section bound to range(0) data items around 20 runs and one bound value: the
// copies, each resolving its own value, up to the repeat budget.
void BM_RepeatingSection(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    std::string runs;
    for (int i = 0; i < 20; ++i) runs += "<w:r><w:t>x</w:t></w:r>";
    const std::string body =
        "<w:sdt><w:sdtPr><w15:repeatingSection/><w:dataBinding w:xpath=\"/r/item\"/>"
        "</w:sdtPr><w:sdtContent><w:p>" + runs +
        "</w:p>" + bound("/r/item/name") + "</w:sdtContent></w:sdt>";
    const std::string bytes = withData(body, dataPart(items, 2));
    std::size_t blocks = 0;
    for (auto _ : state) {
        auto doc = parse(bytes);
        blocks = doc->Body.size();
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_RepeatingSection)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// range(0) paragraph styles, each based on the one before; with range(1), the first is based
// on the last, closing one cycle through all of them.
void BM_BasedOnChain(benchmark::State& state) {
    const int styles = static_cast<int>(state.range(0));
    std::string sheet = "<w:styles " + std::string(DocxBuilder::kNamespaces) + ">";
    for (int i = 0; i < styles; ++i) {
        const int parent = i == 0 ? (state.range(1) ? styles - 1 : -1) : i - 1;
        sheet += "<w:style w:type=\"paragraph\" w:styleId=\"S" + std::to_string(i) + "\">";
        if (parent >= 0) sheet += "<w:basedOn w:val=\"S" + std::to_string(parent) + "\"/>";
        sheet += "<w:pPr><w:spacing w:after=\"" + std::to_string(i % 50) +
                 "\"/></w:pPr><w:rPr><w:sz w:val=\"" + std::to_string(16 + i % 10) +
                 "\"/></w:rPr></w:style>";
    }
    sheet += "</w:styles>";
    DocxBuilder b = DocxBuilder::withBody("<w:p><w:pPr><w:pStyle w:val=\"S0\"/></w:pPr></w:p>");
    b.part("word/styles.xml", sheet);
    b.rel("rIdStyles", tessaro::test::relType("styles"), "styles.xml");
    const std::string bytes = b.bytes();
    for (auto _ : state) {
        auto doc = parse(bytes);
        benchmark::DoNotOptimize(doc->Styles.size());
    }
    state.SetItemsProcessed(state.iterations() * styles);
}
BENCHMARK(BM_BasedOnChain)
    ->ArgNames({"styles", "cycle"})
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
