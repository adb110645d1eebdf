#include "sagres/LeitorSagres.h"

#include <cstring>

namespace vivez {

Consulta AbreSelecaoSagres(Conexao* conexao, const SelecaoSagres& selecao, bool unidirecional)
{
    Consulta c(conexao);
    c.Unidirecional = unidirecional;
    c.ParamCheck = !selecao.parametros.isEmpty();
    c.setSQL(selecao.sql);
    // The values may name more parameters than the text uses (the run's
    // period and entities): each parameter of the text takes its own.
    for (Parametro& p : c.Params()) {
        const auto it = selecao.parametros.constFind(p.nome);
        if (it == selecao.parametros.cend())
            throw ErroBanco(QStringLiteral("Parâmetro %1 sem valor na seleção do SAGRES.").arg(p.nome));
        p.setValue(*it);
    }
    c.Open();
    return c;
}

namespace {

// The column that carries the number of rows of the selection on every row.
constexpr auto colunaQuantidade = "QTD_LEITOR_SAGRES";

// The selection with its row count as a last column, counted by the
// database in the same execution (the rows keep their order): the progress
// needs the count before the first row, and a second execution only to
// count would cost as much as the selection itself.
Consulta abreContada(Conexao* conexao, const SelecaoSagres& selecao, bool& contada)
{
    SelecaoSagres comConta = selecao;
    comConta.sql = QStringLiteral("SELECT X.*, COUNT(*) OVER () AS %1 FROM (\n%2\n) X")
                       .arg(QLatin1String(colunaQuantidade), selecao.sql);
    try {
        Consulta c = AbreSelecaoSagres(conexao, comConta, true);
        contada = true;
        return c;
    } catch (const ErroBanco&) {
        // a selection that cannot be wrapped (a column without a name):
        // read as it is, without a count
    }
    contada = false;
    return AbreSelecaoSagres(conexao, selecao, true);
}

} // namespace

LeitorSagres::LeitorSagres(Conexao* conexao, const SelecaoSagres& selecao)
    : m_c(abreContada(conexao, selecao, m_contada))
{
}

int LeitorSagres::quantidade()
{
    if (!m_contada || m_c.IsEmpty())
        return 0;
    return m_c.FieldByName(QLatin1String(colunaQuantidade)).AsInteger();
}

bool LeitorSagres::proxima()
{
    if (!m_iniciada) {
        m_iniciada = true;
        m_c.First();
    } else {
        m_c.Next();
    }
    return !m_c.Eof();
}

Campo LeitorSagres::campo(const char* nome)
{
    for (const auto& [n, i] : m_colunas)
        if (n == nome || std::strcmp(n, nome) == 0)
            return m_c.Fields(i);
    const int i = m_c.FieldByName(QLatin1String(nome)).Index();
    m_colunas.emplace_back(nome, i);
    return m_c.Fields(i);
}

} // namespace vivez
