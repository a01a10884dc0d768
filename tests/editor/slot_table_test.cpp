// The slot table in-process, for what the program's screens cannot show:
// every lock is released again, every block is freed by the save, and the
// save never runs a second time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "datos.h"
#include "diredit_runner.h"
#include "kernel/test_hooks.h"
#include "resources/ids.h"
#include "table/tabla.h"
#include "window/pagina.h"
#include "window/procs.h"

namespace fs = std::filesystem;
using namespace diredit_test;

namespace {

std::string Bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

std::string ListRow(int row) {
    char text[TEXTO_FILA_MAX] = {};
    LONG n = SendMessage(Datos.hList, LB_GETTEXT, (WPARAM)row, (LONG)(LPSTR)text);
    return (std::int32_t)n < 0 ? std::string("(none)") : std::string(text, (std::int32_t)n);
}

// Runs the test inside a fresh working directory.
class SlotTable : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(dir_.work());
        Datos = DATOS{};
        win16::test::ResetKernelFaults();
    }
    void TearDown() override { fs::current_path(old_); }
    TempDir dir_;
    fs::path old_;
};

void ExpectNoLockHeld() {
    for (int i = 0; i < MAX_FICHAS; ++i) {
        if (Datos.hFichas[i] != 0) {
            ASSERT_EQ(GlobalFlags(Datos.hFichas[i]) & GMEM_LOCKCOUNT, 0) << "slot " << i;
        }
    }
}

TEST_F(SlotTable, LoadDeleteSaveFreeEverythingAndSaveOnce) {
    const std::string sys = Bytes(6 * 194 + 20); // six records and a short seventh
    WriteFile("DIRMES.SYS", sys);
    const int before = win16::test::LiveGlobalBlocks();

    VaciaTabla();
    CargaFichas(0);
    ASSERT_EQ(Datos.nfichas, 7);
    EXPECT_EQ(win16::test::LiveGlobalBlocks() - before, 7);
    ExpectNoLockHeld();

    // The page fill locks each record only while its row text is made.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "SlotTableTest";
    RegisterClass(&wc);
    HWND hWnd = CreateWindow("SlotTableTest", "", WS_OVERLAPPED, 0, 0, 80, 25, 0, 0, 0, NULL);
    Datos.hList =
        CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE, 0, 0, 80, 22, hWnd, 1, 0, NULL);
    ASSERT_NE(Datos.hList, 0);
    LlenaPagina(0, 22);
    ExpectNoLockHeld();
    ASSERT_EQ((std::int32_t)SendMessage(Datos.hList, LB_GETCOUNT, 0, 0L), 22);
    EXPECT_EQ(ListRow(6), "FICHA NO CONSISTENTE (PUEDES BORRARME)");
    EXPECT_EQ(ListRow(7), "BORRADA");

    BorraFicha(2);
    BorraFicha(2);    // already empty
    BorraFicha(-1);   // outside the table
    BorraFicha(5000); // outside the table
    EXPECT_EQ(win16::test::LiveGlobalBlocks() - before, 6);
    EXPECT_FALSE(HayFicha(2));
    EXPECT_FALSE(HayFicha(5000));
    EXPECT_TRUE(HayFicha(6));

    OPCIONSALIDA(0, WM_COMMAND, IDD_OK, 0L);
    std::string expected = sys.substr(0, 2 * 194) + sys.substr(3 * 194) + std::string(174, '\0');
    EXPECT_TRUE(ReadFile("DIRMES.OK") == expected);
    EXPECT_EQ(win16::test::LiveGlobalBlocks(), before);
    for (int i = 0; i < MAX_FICHAS; ++i)
        ASSERT_EQ(Datos.hFichas[i], 0) << "slot " << i;
    EXPECT_EQ(Datos.nfichas, 7);

    // A second "OK" must leave the written file alone.
    WriteFile("DIRMES.OK", "kept");
    OPCIONSALIDA(0, WM_COMMAND, IDD_OK, 0L);
    EXPECT_EQ(ReadFile("DIRMES.OK"), "kept");
    EXPECT_TRUE(ReadFile("DIRMES.SYS") == sys);
}

} // namespace
