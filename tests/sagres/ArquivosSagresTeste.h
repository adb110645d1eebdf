#pragma once
// What the tests of the SAGRES files share: a small accounting database, the
// run's context on it, and the files, status rows and error-log entries a
// generator leaves.
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include "platform/Locale.h"
#include "platform/TextoAnsi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vivez::teste {

// `s` padded with blanks on the right to `n` characters.
inline QString esp(const QString& s, int n)
{
    EXPECT_LE(s.size(), n) << s.toStdString();
    return s + QString(n - s.size(), QLatin1Char(' '));
}

// The city hall's run (with the other entities) on the test's database,
// the court's elements 30 and 39, the files in a folder of the test's own.
class ArquivosSagresTeste : public TesteComBanco {
protected:
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        ctx.defineEmpresas({1, 2}, true);
        ctx.status = &status;
        ctx.log = &log;
        elementos.define({{"30", "MATERIAL DE CONSUMO"}, {"39", "OUTROS SERVIÇOS"}});
        ctx.cdsElemXML = &elementos;
        ctx.processaEventos = [] {};
    }
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    void preparaMes(int mes)
    {
        ctx.definePeriodo(mes, "2013");
        ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        status.definePasta(ctx.pasta);
    }

    QString caminho(int n) const { return ctx.CaminhoTXT + ItemCatalogo(n).arquivo; }

    // The records of file n, each checked for its length and line break.
    QStringList registros(int n)
    {
        const ItemCatalogoSagres& item = ItemCatalogo(n);
        QFile f(caminho(n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        const QByteArray bytes = f.readAll();
        QStringList r;
        if (!item.quebraLinha) {
            if (!bytes.isEmpty())
                r << deAnsi(bytes);
        } else {
            EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << item.arquivo.toStdString();
            for (const QByteArray& b : bytes.split('\n')) {
                if (b.isEmpty())
                    continue;
                EXPECT_TRUE(b.endsWith('\r')) << item.arquivo.toStdString();
                r << deAnsi(b.chopped(1));
            }
        }
        for (const QString& s : std::as_const(r))
            EXPECT_EQ(item.tamanhoRegistro, s.size()) << item.arquivo.toStdString() << ": " << s.toStdString();
        return r;
    }
    QStringList ordenados(int n)
    {
        QStringList r = registros(n);
        r.sort();
        return r;
    }
    EstadoArquivoSagres estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return l.estado;
        ADD_FAILURE() << "no status row for file " << n;
        return EstadoArquivoSagres::Preenchendo;
    }
    // "SEQ|TIPO|ID|ERRO" of every log entry, in order.
    QStringList erros() const
    {
        QStringList r;
        for (const LinhaLogErros& l : log.linhas())
            r << QStringLiteral("%1|%2|%3|%4").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO);
        return r;
    }

    QTemporaryDir saida;
    Conexao con{"sagres"};
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
    ElementosDespesa elementos;
};

} // namespace vivez::teste
