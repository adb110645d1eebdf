// The relationship and send-month forms on the demo folder through the
// driver, as a new user works with them: a budget revenue code related with
// F2 and saved, an entity's SAGRES code typed and saved, a programme's send
// month set and seen in that month's SAGRES run only, and the units report
// printed.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::roda;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

// The programme records of a SAGRES file (they begin with six zeros and the
// programme's code).
QStringList programas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList r;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.size() > 10)
            r << QString::fromLatin1(l.mid(6, 4));
    return r;
}

TEST(DriverRelacionamentos, ANewUserRelatesCodesSetsASendMonthAndPrintsTheUnitsReport)
{
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    int codigo = -1;
    ASSERT_EQ(criaDemo(demo), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");

    QStringList linhas = rodaRoteiro(demo,
                                QStringLiteral(
                                    "previews %1\n"
                                    // The budget revenue tab: a wrong code related again with F2.
                                    "command Relacionamento Receita Orçamentária\n"
                                    "print lblCorrigido\n"
                                    "row wwDBGrid4 TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO\n"
                                    "print lblTitulo2\n"
                                    "key wwDBGrid4 F2\n"
                                    "print edCodigo\n"
                                    "row DBGrid1 17213500\n"
                                    "click btnOK\n"
                                    "print lblTitulo2\n"
                                    "click btnOK\n"
                                    "click btncancelar\n"
                                    // Opened again: what was saved, nothing pending.
                                    "command Relacionamento Receita Orçamentária\n"
                                    "row wwDBGrid4 TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO\n"
                                    "print lblTitulo2\n"
                                    "click btncancelar\n"
                                    // An entity's SAGRES code.
                                    "command Relacionamento das Entidades Contábeis (VURN - SAGRES)\n"
                                    "row DBGrid1 FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL\n"
                                    "cell DBGrid1 Código SAGRES 205\n"
                                    "answer Não\n"
                                    "click btncancelar\n"
                                    "click btnOK\n"
                                    "click btncancelar\n"
                                    "command Relacionamento das Entidades Contábeis (VURN - SAGRES)\n"
                                    "print DBGrid1\n"
                                    "click btncancelar\n"
                                    // Programme 0001 sent in March.
                                    "command Acerta Informações Gerais para Exportação\n"
                                    "set Edit1 0001\n"
                                    "set cboAno 03.2013\n"
                                    "click btnExePrograma\n"
                                    "click btncancelar\n"
                                    // The units report.
                                    "command Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes\n"
                                    "click btnprint\n"
                                    "set edUO 02001\n"
                                    "click btnprint\n"
                                    "click BitBtn2\n")
                                    .arg(previews),
                                &codigo);
    const std::string saida = linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(codigo, 0) << saida;
    const auto [mensagens, vistas, impressos] = separa(linhas);
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("MSG Atenção | Informações Salvas Com Sucesso!"),
                           QStringLiteral("MSG VIV-EZ | Existem Alterações que não foram Salvas.\\nDeseja Sair sem Salvar?"),
                           QStringLiteral("MSG Atenção | Alteração Salva Com Sucesso!"),
                           QStringLiteral("MSG ATENÇÃO | Operação Efetuada Com Sucesso!"),
                           QStringLiteral("MSG Atenção | Informe o Código da Unidade Orçamentária Conforme SAGRES!")}))
        << saida;
    const QString rodape = QString(17, QLatin1Char(' ')) + QStringLiteral("17213500  TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO");
    // An invalid code shows no description: the footer's empty line is not printed.
    ASSERT_GE(impressos.size(), 5) << saida;
    EXPECT_EQ(impressos[0], QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, Clique em \"Salvar\""));
    EXPECT_EQ(impressos[1], QStringLiteral("1721"));
    EXPECT_EQ(impressos[2], rodape);
    EXPECT_EQ(impressos[3], rodape);
    EXPECT_TRUE(impressos.contains(QStringLiteral("5|FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL|205"))) << saida;
    ASSERT_EQ(vistas.size(), 1) << saida;
    EXPECT_GT(QFileInfo(previews + QLatin1Char('/') + vistas.first()).size(), 3000);

    // The programme goes in March's run, not in February's.
    const QString pasta = dir.path() + QStringLiteral("/saida/");
    QDir().mkpath(pasta);
    for (const char* mes : {"02", "03"})
        roda(QStringLiteral("vivez-driver"),
             {QStringLiteral("--dir"), demo, QStringLiteral("sagres"), QStringLiteral("--month"), QLatin1String(mes),
              QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--folder"), pasta},
             &codigo);
    EXPECT_TRUE(programas(pasta + QStringLiteral("000101032013Programas.txt")).contains(QStringLiteral("0001")));
    EXPECT_FALSE(programas(pasta + QStringLiteral("000101022013Programas.txt")).contains(QStringLiteral("0001")));
}

} // namespace
