// Benchmarks of the workbooks (disabled: run with --gtest_also_run_disabled_tests):
// 100,000 events of the expense execution written in a few seconds, with
// memory that does not grow with the rows.
#include "reports/PlanilhaDespesa.h"
#include "reports/PlanilhasTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Resident memory of the process, in KiB.
long memoriaKiB()
{
    // /proc/self/status exists only on Linux. Elsewhere the open fails and 0 comes back, so the
    // printed difference is 0 rather than an error.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmRSS:   12345 kB". Dropping the six-character prefix, trimming and
    // taking the first blank-separated word leaves "12345". toLong gives 0 if that word does not
    // parse.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    // No VmRSS line: 0, the same as an unreadable file.
    return 0;
}

// The 36 columns of the events, made up by the engine: `n` rows of two entities.
QString eventosSinteticos(int n)
{
    // EXECUTE BLOCK makes the rows inside the engine with SUSPEND, so no table has to be filled
    // first. EMPRESA is 1 until I * 2 exceeds n. With n = 20000, rows 1..10000 are entity 1 and
    // 10001..20000 are entity 2: two consecutive entity groups. VLIQUIDO is VPAG minus VOUTROS,
    // e.g. I = 10 gives 13.70 - 3 = 10.70.
    return QStringLiteral(
               "EXECUTE BLOCK RETURNS (EMPRESA INTEGER, NEMPG INTEGER, SUB INTEGER, ORDEM INTEGER, DATAE DATE, "
               "DATALIQ DATE, DATAPAG DATE, DATAANULA DATE, TIPO VARCHAR(1), NOME VARCHAR(100), INSMF VARCHAR(18), "
               "ENDER VARCHAR(80), NUMERO VARCHAR(10), BAIRRO VARCHAR(40), CEPCI VARCHAR(40), UF VARCHAR(2), "
               "PRODU VARCHAR(200), CODLO VARCHAR(10), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), FUNCIONAL VARCHAR(20), "
               "CATEC VARCHAR(20), ENTIDADE VARCHAR(80), PROCLIC VARCHAR(20), ORD_PAG VARCHAR(20), "
               "CONTA_BANCARIA VARCHAR(20), VEMP NUMERIC(15,2), VLIQ NUMERIC(15,2), VPAG NUMERIC(15,2), "
               "VANU NUMERIC(15,2), VIR NUMERIC(15,2), VISS NUMERIC(15,2), VINSS NUMERIC(15,2), VRPPS NUMERIC(15,2), "
               "VOUTROS NUMERIC(15,2), VLIQUIDO NUMERIC(15,2)) AS "
               "DECLARE I INTEGER = 0; "
               "BEGIN "
               "  WHILE (I < %1) DO BEGIN "
               "    I = I + 1; EMPRESA = IIF(I * 2 > %1, 2, 1); NEMPG = I / 4; SUB = MOD(I, 4); ORDEM = MOD(I, 5) + 1; "
               "    DATAE = DATEADD(MOD(I, 365) DAY TO DATE '2013-01-01'); DATALIQ = NULL; DATAPAG = DATAE; DATAANULA = NULL; "
               "    TIPO = 'O'; NOME = 'FORNECEDOR DE MATERIAIS E SERVIÇOS ' || MOD(I, 1000); INSMF = '01234567000189'; "
               "    ENDER = 'RUA DA AURORA'; NUMERO = '100'; BAIRRO = 'BOA VISTA'; CEPCI = 'RECIFE'; UF = 'PE'; "
               "    PRODU = 'AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRAÇÃO, CONFORME PROCESSO ' || I; "
               "    CODLO = '02.001'; FUNCAO = '04'; SUBFUNCAO = '122'; FUNCIONAL = '04.122.0001.2001'; CATEC = '3.3.90.30'; "
               "    ENTIDADE = IIF(EMPRESA = 1, 'PREFEITURA MUNICIPAL', 'CÂMARA MUNICIPAL'); PROCLIC = '012/2013'; "
               "    ORD_PAG = I; CONTA_BANCARIA = '0001'; VEMP = 0; VLIQ = 0; VPAG = I * 1.37; VANU = 0; VIR = 0; "
               "    VISS = 0; VINSS = 0; VRPPS = 0; VOUTROS = MOD(I, 7); VLIQUIDO = VPAG - VOUTROS; "
               "    SUSPEND; "
               "  END "
               "END")
        .arg(n);
}

} // namespace

// The workbook layer alone: 100,000 rows of the expense spreadsheet's 32 cells.
TEST(PlanilhaDesempenho, DISABLED_CemMilLinhasNaPlanilha)
{
    // One folder serves both runs, so the second run overwrites the first run's bench.xlsx.
    QTemporaryDir dir;
    for (int linhas : {20000, 100000}) {
        // The sample after the run is taken once the inner block has destroyed the Planilha. The
        // difference is what stays resident afterwards, not the peak while writing.
        const long antes = memoriaKiB();
        QElapsedTimer t;
        t.start();
        {
            Planilha p(dir.filePath(QStringLiteral("bench.xlsx")));
            // Row 1 holds the 32 bold headers, the width of the expense spreadsheet.
            for (int c = 1; c <= 32; ++c)
                p.texto(1, c, QStringLiteral("CABEÇALHO %1").arg(c), true);
            const QDate dia(2013, 3, 15);
            // Data rows run from 2 to linhas + 1, so there are exactly `linhas` of them under the
            // header.
            for (int l = 2; l <= linhas + 1; ++l) {
                p.texto(l, 1, QString::number(l / 4));
                p.texto(l, 2, QString::number(l % 4));
                p.data(l, 5, dia);
                for (int c = 7; c <= 19; ++c)
                    p.texto(l, c, QStringLiteral("TEXTO DA COLUNA %1 DA LINHA %2").arg(c).arg(l));
                for (int c = 20; c <= 29; ++c)
                    p.valor(l, c, Dinheiro::DeEscalado(qint64(l) * 137 + c, 2));
                for (int c = 30; c <= 32; ++c)
                    p.texto(l, c, QString::number(l));
            }
            // Saving happens inside the timed block, so the elapsed time covers building and
            // writing the file.
            p.salva();
        }
        const long depois = memoriaKiB();
        // The file size is read after the Planilha has saved and gone out of scope.
        std::printf("workbook layer: %d rows in %.2f s, resident memory %+ld KiB, file %lld KiB\n", linhas,
                    t.elapsed() / 1000.0, depois - antes, QFileInfo(dir.filePath(QStringLiteral("bench.xlsx"))).size() / 1024);
    }
}

// The whole export: the events streamed from the engine and written.
class PlanilhaDesempenhoBanco : public PlanilhasTeste {};

TEST_F(PlanilhaDesempenhoBanco, DISABLED_CemMilEventosDoBancoAPlanilha)
{
    for (int linhas : {20000, 100000}) {
        const long antes = memoriaKiB();
        QElapsedTimer t;
        t.start();
        Consulta q(dm->Conexao.get());
        // With parameter checking off, the SQL text is not scanned for parameters when it is set.
        q.ParamCheck = false;
        q.setSQL(eventosSinteticos(linhas));
        q.Open();
        // Only the time taken by Open; the rest of the elapsed time is Escreve and the save.
        const double leitura = t.elapsed() / 1000.0;
        const QString arq = caminho(QStringLiteral("eventos.xlsx"));
        int eventos = 0;
        {
            Planilha p(arq);
            // Escreve reports how many events it wrote, which must equal the rows the block
            // generated.
            eventos = PlanilhaDespesa::Escreve(q, p);
            p.salva();
        }
        // The query is closed only after the workbook has been saved and destroyed, because
        // Escreve reads from it.
        q.Close();
        const long depois = memoriaKiB();
        EXPECT_EQ(eventos, linhas);
        std::printf("export: %d events in %.2f s (%.2f s reading), resident memory %+ld KiB\n", linhas,
                    t.elapsed() / 1000.0, leitura, depois - antes);
    }
}
